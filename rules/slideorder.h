#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// Which picture comes next, for one monitor: name order from a starting
// place, or shuffled: every picture once in a random order, then a new
// random order, never the same picture twice in a row. Pictures listed
// later join the round under way.
class SlideOrder
{
public:
    SlideOrder(bool shuffle, int startAfter = 0);

    // The position after the last one given, among `known` pictures so far;
    // 0 when every picture known has had its turn and more are still to come
    // (`complete` false), or none is known.
    int next(int known, bool complete);

private:
    bool m_shuffle;
    int m_last = 0;
    // Shuffled: the round's pictures, those at [0, m_drawn) given already.
    std::vector<uint32_t> m_round;
    std::size_t m_drawn = 0;
    std::mt19937 m_random;
};
