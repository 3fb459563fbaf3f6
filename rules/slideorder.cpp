#include "slideorder.h"

#include "rules.h"

#include <utility>

SlideOrder::SlideOrder(bool shuffle, int startAfter)
    : m_shuffle(shuffle), m_last(shuffle ? 0 : startAfter), m_random(std::random_device{}())
{
}

int SlideOrder::next(int known, bool complete)
{
    if (known <= 0)
        return 0;
    if (!m_shuffle) {
        // At the end of what is known, the list must grow or be complete.
        if (m_last >= known && !complete)
            return 0;
        return m_last = NextSlideIndex(m_last, known);
    }
    // Pictures listed since join the round: they are still to be drawn.
    for (auto position = uint32_t(m_round.size() + 1); position <= uint32_t(known); ++position)
        m_round.push_back(position);
    if (m_drawn == m_round.size()) {
        if (!complete)
            return 0;
        m_drawn = 0; // a new round
    }
    const std::size_t left = m_round.size() - m_drawn;
    std::size_t pick = m_drawn + std::uniform_int_distribution<std::size_t>(0, left - 1)(m_random);
    // Only a round's first draw can meet the picture shown last: then the
    // draw is among the others.
    if (int(m_round[pick]) == m_last && left > 1) {
        const std::size_t last = pick;
        pick = m_drawn + std::uniform_int_distribution<std::size_t>(0, left - 2)(m_random);
        if (pick >= last)
            ++pick;
    }
    std::swap(m_round[m_drawn], m_round[pick]);
    m_last = int(m_round[m_drawn++]);
    return m_last;
}
