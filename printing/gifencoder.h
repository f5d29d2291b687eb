// The GIF87a encoder of the graphics library: one image of 256 colours,
// compressed by our own LZW coder with codes of a fixed width of nine bits.
// Plain logic without any window system: it turns a 256-entry colour table
// and rows of 8-bit colour indices into the bytes of the file.
//
// Codes: 0 to 255 a single colour index, 256 clear, 257 end of information,
// 258 to 511 dictionary entries (at most 254 between two clear codes). Every
// row starts with a clear code, so rows share no dictionary entries, and a
// decoder never meets a code wider than nine bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One colour-table entry as a device-independent bitmap holds it.
struct RGBQUAD {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};
using GifColourTable = std::array<RGBQUAD, 256>;

// 2 to the power n for n from 0 to 8: the bit masks of the code packer.
uint32_t POW2(int n);

// The coder's output: codes packed from their least significant bit upward
// into data sub-blocks of a count byte and up to 255 data bytes.
class GifLzwCoder {
public:
    static constexpr uint32_t kClearCode = 256;
    static constexpr uint32_t kEndCode = 257;

    GifLzwCoder();
    ~GifLzwCoder();
    GifLzwCoder(const GifLzwCoder&) = delete;
    GifLzwCoder& operator=(const GifLzwCoder&) = delete;

    // Appends one code of nine bits.
    void OUTPUTBITS(uint32_t code);
    // Codes the rows in the order given (the first becomes the GIF's top
    // row), each starting with a clear code, then the end-of-information
    // code. rows points at height rows of width indices, stride bytes apart.
    void encode(const uint8_t* rows, uint32_t width, uint32_t height, size_t stride);
    // The finished data sub-blocks: the full ones and the open one (count 1
    // to 255); without the block terminator. Empties the coder's data.
    std::string takeData();

private:
    void clearDictionary();

    std::string data_;                // finished sub-blocks
    std::array<uint8_t, 256> block_;  // count byte and up to 255 data bytes
    int bitPosition_ = 8;             // 8: no data byte open
    // The dictionary: (code of the string without its last index, last
    // index) -> code; an entry counts only with the current generation.
    struct Entry {
        uint32_t generation = 0;
        uint16_t code = 0;
    };
    std::vector<Entry> dictionary_;
    uint32_t generation_ = 1;
    uint32_t entries_ = 0;
};

// The bytes of a GIF87a file: logical screen and image of width x height,
// the global colour table (red, green, blue of each entry), minimum code
// size 8, the data sub-blocks of the rows, terminator and trailer.
std::string encodeGif87a(uint16_t width, uint16_t height, const GifColourTable& table, const uint8_t* rows,
                         size_t stride);
