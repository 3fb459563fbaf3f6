#pragma once

#include <cstdint>

// What the picture helper writes before the image's rows: sizes in pixels,
// all 0 when the file is no picture. The rows follow, imageW x 4 bytes each,
// in the format `alpha` names (1: premultiplied ARGB, 0: opaque RGB32).
struct PictureReply {
    char magic[4] = {'L', 'F', 'P', '1'};
    int32_t sizeW = 0, sizeH = 0;
    int32_t partX = 0, partY = 0, partW = 0, partH = 0;
    int32_t imageW = 0, imageH = 0;
    int32_t alpha = 0;
};
