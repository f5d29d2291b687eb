/*
 * Writes a picture of 8-bit colour indices as a GIF87a file: GifLzwCoder compresses the rows into
 * 9-bit LZW codes packed into length-prefixed sub-blocks, and encodeGif87a wraps that data in
 * header, colour table and image descriptor. encode must run before takeData, which flushes the
 * last partial block.
 */
#include "printing/gifencoder.h"

namespace {

constexpr uint32_t kCodeBits = 9;
constexpr uint32_t kFirstEntry = 258;
// Clearing when the count reaches 254 means the last code handed out is 258 + 253 = 511, the
// largest 9-bit value, so the code width never has to grow.
constexpr uint32_t kMaxEntries = 254;  // codes 258 to 511

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

uint32_t POW2(int n) {
    // Filled on first use: 2, 4, ..., 256 for n from 1 to 8.
    static const std::array<uint32_t, 8> table = [] {
        std::array<uint32_t, 8> t{};
        uint32_t v = 1;
        for (uint32_t& e : t) e = (v *= 2);
        return t;
    }();
    if (n <= 0)
        return 1;
    // Values of n above 8 clamp to 256; OUTPUTBITS asks only for 0 to 8.
    return table[static_cast<size_t>(n > 8 ? 8 : n) - 1];
}

// One entry for every pair of a current code up to 511 and a following index 0 to 255, found at
// current * 256 + p.
GifLzwCoder::GifLzwCoder() : dictionary_(512 * 256) {
    block_.fill(0);
}

GifLzwCoder::~GifLzwCoder() = default;

void GifLzwCoder::OUTPUTBITS(uint32_t code) {
    for (uint32_t bit = 0; bit < kCodeBits; ++bit) {
        // A byte is full: a block holding 255 data bytes goes out with its length byte, 256 bytes
        // in all, and a new zeroed byte is opened.
        if (bitPosition_ == 8) {
            if (block_[0] == 255) {
                data_.append(reinterpret_cast<const char*>(block_.data()), 256);
                block_[0] = 0;
            }
            block_[0] = static_cast<uint8_t>(block_[0] + 1);
            block_[block_[0]] = 0;
            bitPosition_ = 0;
        }
        if (code & POW2(static_cast<int>(bit)))
            block_[block_[0]] = static_cast<uint8_t>(block_[block_[0]] | POW2(bitPosition_));
        ++bitPosition_;
    }
}

void GifLzwCoder::clearDictionary() {
    entries_ = 0;
    if (++generation_ == 0) {  // after four thousand million clears
        for (Entry& e : dictionary_) e.generation = 0;
        generation_ = 1;
    }
}

void GifLzwCoder::encode(const uint8_t* rows, uint32_t width, uint32_t height, size_t stride) {
    // Each row opens with a clear code and an empty dictionary, so no string spans two rows; a
    // width of 0 skips every row and writes only the end code.
    for (uint32_t y = 0; y < height && width > 0; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(y) * stride;
        OUTPUTBITS(kClearCode);
        clearDictionary();
        uint32_t current = row[0];
        for (uint32_t x = 1; x < width; ++x) {
            const uint32_t p = row[x];
            Entry& e = dictionary_[current * 256 + p];
            // A known pair extends the match; otherwise the pair gets the next code, the match so
            // far is sent, and matching restarts from p.
            if (e.generation == generation_) {
                current = e.code;
                continue;
            }
            e.generation = generation_;
            e.code = static_cast<uint16_t>(kFirstEntry + entries_);
            ++entries_;
            OUTPUTBITS(current);
            current = p;
            if (entries_ == kMaxEntries) {
                OUTPUTBITS(kClearCode);
                clearDictionary();
            }
        }
        OUTPUTBITS(current);
    }
    OUTPUTBITS(kEndCode);
}

std::string GifLzwCoder::takeData() {
    data_.append(reinterpret_cast<const char*>(block_.data()), static_cast<size_t>(block_[0]) + 1);
    block_[0] = 0;
    bitPosition_ = 8;
    std::string out;
    out.swap(data_);
    return out;
}

std::string encodeGif87a(uint16_t width, uint16_t height, const GifColourTable& table, const uint8_t* rows,
                         size_t stride) {
    GifLzwCoder coder;
    coder.encode(rows, width, height, stride);
    const std::string data = coder.takeData();

    std::string out;
    // 794 bytes frame the data: 6 signature, 7 screen descriptor, 768 table, 10 image descriptor,
    // 1 code size, 1 terminator and 1 trailer.
    out.reserve(794 + data.size());
    out += "GIF87a";
    put16(out, width);
    put16(out, height);
    out += static_cast<char>(0xF7);  // global table, 8-bit resolution, 256 entries
    out += '\0';                     // background colour index
    out += '\0';                     // pixel aspect ratio
    for (const RGBQUAD& q : table) {
        out += static_cast<char>(q.rgbRed);
        out += static_cast<char>(q.rgbGreen);
        out += static_cast<char>(q.rgbBlue);
    }
    out += static_cast<char>(0x2C);
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out += static_cast<char>(0x07);
    out += static_cast<char>(8);  // minimum code size
    out += data;
    out += '\0';
    out += static_cast<char>(0x3B);
    return out;
}
