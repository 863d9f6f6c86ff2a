/*
 * Turns a PNG file into RGBA pixels without an image library. Read walks the file's chunks, joins
 * the compressed pieces and hands them to Inflater, which undoes the zlib packing. The result is
 * rows of filtered bytes; Read then undoes the filters from the top row down, since a row may
 * depend on the one above, and widens RGB to RGBA. Failures are thrown as std::runtime_error
 * starting with the file name.
 */
#include "tests/app/png_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Unpacks one zlib stream and is meant for a single Run: the read position and output are not
// reset. It keeps a reference to the input, which must outlive it.
class Inflater {
public:
    Inflater(const std::vector<uint8_t>& in, std::string what) : in_(in), what_(std::move(what)) {}

    std::vector<uint8_t> Run() {
        // The low four bits must be 8, for deflate, and the two bytes read as one big-endian
        // number must divide by 31. For example 0x78 0x9c is 30876, which is 31 * 996.
        if (in_.size() < 2 || (in_[0] & 0x0f) != 8 || ((in_[0] << 8) | in_[1]) % 31 != 0)
            Fail("not a zlib stream");
        pos_ = 2;
        for (bool last = false; !last;) {
            // The flag comes before the block it describes, so the loop ends only after that last
            // block has been unpacked.
            last = Bits(1) != 0;
            const int type = Bits(2);
            if (type == 0)
                Stored();
            else if (type == 1)
                Fixed();
            else if (type == 2)
                Dynamic();
            else
                Fail("bad block type");
        }
        return out_;
    }

private:
    // A canonical Huffman code, kept as the number of codes of each length and the symbols sorted
    // by length, then by value. Decode needs nothing more.
    struct Huffman {
        std::array<int, 16> count{};
        std::vector<int> symbol;
        void Build(const int* lengths, int n) {
            count.fill(0);
            for (int i = 0; i < n; ++i) ++count[static_cast<size_t>(lengths[i])];
            // Length 0 marks an unused symbol. Counting those would shift the offsets of all the
            // real codes.
            count[0] = 0;
            std::array<int, 16> offset{};
            // Where each length's symbols start. Lengths {2, 1, 0, 2} give one code of length 1
            // and two of length 2, so the offsets are 0 and 1 and the sorted symbols begin 1, 0,
            // 3.
            for (size_t len = 1; len < 16; ++len) offset[len] = offset[len - 1] + count[len - 1];
            symbol.assign(static_cast<size_t>(n), 0);
            for (int i = 0; i < n; ++i)
                if (lengths[i]) symbol[static_cast<size_t>(offset[static_cast<size_t>(lengths[i])]++)] = i;
        }
    };

    // Marked noreturn so that Decode may end in a call to it without returning a value.
    [[noreturn]] void Fail(const char* why) const { throw std::runtime_error(what_ + ": " + why); }

    // Takes the next bits, lowest first, and keeps what is left of the byte. From 0xb5, Bits(3)
    // gives 5 and leaves 22 in five bits. Bits(0) gives 0 and reads nothing, which the tables of
    // extra bits rely on.
    int Bits(int need) {
        long v = bitBuffer_;
        // Whole bytes are loaded only when needed, so fewer than 8 bits remain after a call.
        while (bitCount_ < need) {
            if (pos_ >= in_.size()) Fail("data ends early");
            v |= static_cast<long>(in_[pos_++]) << bitCount_;
            bitCount_ += 8;
        }
        bitBuffer_ = static_cast<int>(v >> need);
        bitCount_ -= need;
        return static_cast<int>(v & ((1L << need) - 1));
    }

    // Reads a code bit by bit, highest bit first, and at each length checks whether it falls among
    // the codes of that length. With the lengths {2, 1, 0, 2}, the bit 1 is past the single
    // one-bit code; a second 1 makes code 3, where first is 2 and index is 1, so the result is
    // symbol[2], which is 3.
    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (size_t len = 1; len < 16; ++len) {
            code |= Bits(1);
            const int count = h.count[len];
            if (code - count < first) return h.symbol[static_cast<size_t>(index + (code - first))];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        Fail("bad code");
    }

    void Stored() {
        // A stored block starts on a byte boundary. Under 8 bits can be left over, so dropping
        // them skips no whole byte.
        bitBuffer_ = bitCount_ = 0;
        if (pos_ + 4 > in_.size()) Fail("data ends early");
        const unsigned len = in_[pos_] | (in_[pos_ + 1] << 8);
        const unsigned nlen = in_[pos_ + 2] | (in_[pos_ + 3] << 8);
        pos_ += 4;
        // The length is followed by its complement: 5 comes with 0xfffa. The size is checked
        // before the copy, so it stays inside the input.
        if (len != (~nlen & 0xffffu) || pos_ + len > in_.size()) Fail("bad stored block");
        out_.insert(out_.end(), in_.begin() + static_cast<long>(pos_),
                    in_.begin() + static_cast<long>(pos_ + len));
        pos_ += len;
    }

    // Unpacks the body shared by both kinds of Huffman block: symbols below 256 are bytes, 256
    // ends the block, and higher ones start a copy from earlier output.
    void Codes(const Huffman& lengths, const Huffman& distances) {
        // The base tables give the smallest value for a symbol and the extra tables how many more
        // bits to add. Symbol 265 is entry 8, base 11 with one extra bit, so it means a length of
        // 11 or 12.
        static const int kLenBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int kDistBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const int kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int symbol = Decode(lengths);
            if (symbol < 256) {
                out_.push_back(static_cast<uint8_t>(symbol));
            } else if (symbol == 256) {
                return;
            } else {
                symbol -= 257;
                // The fixed code also has symbols 286 and 287, which have no entry in the tables.
                if (symbol >= 29) Fail("bad length");
                const int len = kLenBase[symbol] + Bits(kLenExtra[symbol]);
                const int d = Decode(distances);
                if (d >= 30) Fail("bad distance");
                const size_t dist = static_cast<size_t>(kDistBase[d] + Bits(kDistExtra[d]));
                if (dist > out_.size()) Fail("distance too far back");
                // Copied one byte at a time because the source may overlap what is being written:
                // distance 1 with length 5 repeats the last byte five times.
                for (int i = 0; i < len; ++i) out_.push_back(out_[out_.size() - dist]);
            }
        }
    }

    // Uses the code lengths set by the format, so nothing is read before the data. The distance
    // lengths sit behind the 288 others in the same array.
    void Fixed() {
        int lengths[288 + 30];
        for (int i = 0; i < 144; ++i) lengths[i] = 8;
        for (int i = 144; i < 256; ++i) lengths[i] = 9;
        for (int i = 256; i < 280; ++i) lengths[i] = 7;
        for (int i = 280; i < 288; ++i) lengths[i] = 8;
        for (int i = 0; i < 30; ++i) lengths[288 + i] = 5;
        Huffman l, d;
        l.Build(lengths, 288);
        d.Build(lengths + 288, 30);
        Codes(l, d);
    }

    void Dynamic() {
        // The order in which the lengths of the code-length code are stored. Those left out when
        // fewer than 19 are sent stay 0, meaning unused.
        static const int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        // The three counts are read in the order they are declared, which must match the stream.
        const int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
        if (nlen > 286 || ndist > 30) Fail("bad code counts");
        int lengths[320] = {};
        for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = Bits(3);
        Huffman codeCodes;
        // Build copies what it needs, so the loop below can overwrite the same array with the real
        // lengths.
        codeCodes.Build(lengths, 19);
        // Literal and distance lengths form one sequence, and a repeat may run from the first part
        // into the second; they are split only afterwards.
        for (int i = 0; i < nlen + ndist;) {
            int symbol = Decode(codeCodes);
            if (symbol < 16) {
                lengths[i++] = symbol;
                continue;
            }
            int repeat = 0, value = 0;
            // 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and 18 writes
            // 11 to 138 zeros.
            if (symbol == 16) {
                if (i == 0) Fail("repeat with no length");
                value = lengths[i - 1];
                repeat = 3 + Bits(2);
            } else if (symbol == 17) {
                repeat = 3 + Bits(3);
            } else {
                repeat = 11 + Bits(7);
            }
            if (i + repeat > nlen + ndist) Fail("too many lengths");
            while (repeat--) lengths[i++] = value;
        }
        Huffman l, d;
        l.Build(lengths, nlen);
        d.Build(lengths + nlen, ndist);
        Codes(l, d);
    }

    const std::vector<uint8_t>& in_;
    std::string what_;
    size_t pos_ = 0;
    int bitBuffer_ = 0;
    int bitCount_ = 0;
    std::vector<uint8_t> out_;
};

// Reads a big-endian number. Each byte is widened to unsigned first, so shifting a high byte by 24
// cannot overflow a signed int.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

PngImage PngImage::Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot open");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        throw std::runtime_error(file + ": not a PNG file");
    PngImage image;
    int channels = 0;
    std::vector<uint8_t> data;
    // A chunk takes at least 12 bytes: length, type and checksum of 4 each around the body.
    for (size_t pos = 8; pos + 12 <= bytes.size();) {
        const uint32_t length = Be32(&bytes[pos]);
        const std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
        if (pos + 12 + length > bytes.size())
            throw std::runtime_error(file + ": chunk " + type + " runs past the end");
        const uint8_t* body = &bytes[pos + 8];
        if (type == "IHDR") {
            image.width = static_cast<int>(Be32(body));
            image.height = static_cast<int>(Be32(body + 4));
            // Bytes 8, 9 and 12 of the header are the bit depth, the colour type (2 is RGB, 6 is
            // RGBA) and the interlace method.
            if (body[8] != 8 || (body[9] != 6 && body[9] != 2) || body[12] != 0)
                throw std::runtime_error(file + ": only 8-bit RGB(A) without interlacing is read");
            channels = body[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The pieces make up one zlib stream that can be cut anywhere, so they are joined
            // before unpacking.
            data.insert(data.end(), body, body + length);
        } else if (type == "IEND") {
            break;
        }
        pos += 12 + length;
    }
    // Zero channels means no header was met. A size of 2^31 or more turns negative in the cast to
    // int and is refused here too.
    if (channels == 0 || image.width <= 0 || image.height <= 0)
        throw std::runtime_error(file + ": no image header");
    const std::vector<uint8_t> raw = Inflater(data, file).Run();
    const size_t stride = static_cast<size_t>(image.width) * static_cast<size_t>(channels);
    // Each row has one filter byte in front: an RGB image 2 pixels wide has a stride of 6 and
    // takes 7 bytes per row.
    if (raw.size() < (stride + 1) * static_cast<size_t>(image.height))
        throw std::runtime_error(file + ": image data too short");
    std::vector<uint8_t> pixels(stride * static_cast<size_t>(image.height));
    for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* src = &raw[y * (stride + 1) + 1];
        uint8_t* row = &pixels[y * stride];
        const uint8_t* up = y ? &pixels[(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // The same channel of the pixel to the left, above, and above left. Outside the image
            // they count as 0.
            const int a = i >= static_cast<size_t>(channels) ? row[i - static_cast<size_t>(channels)] : 0;
            const int b = up ? up[i] : 0;
            const int c =
                up && i >= static_cast<size_t>(channels) ? up[i - static_cast<size_t>(channels)] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    predicted = 0;
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4: {
                    // The Paeth filter picks the neighbour closest to a + b - c, preferring a,
                    // then b, on a tie. With a = 100, b = 50 and c = 60, p is 90 and the distances
                    // are 10, 40 and 30, so a is taken.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                    break;
                }
                default:
                    throw std::runtime_error(file + ": bad row filter");
            }
            // The sum wraps at 256, so 250 + 10 gives 4. The finished byte goes back into the row,
            // where later bytes predict from it.
            row[i] = static_cast<uint8_t>(src[i] + predicted);
        }
    }
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    for (size_t i = 0, n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height); i < n; ++i) {
        for (size_t k = 0; k < 3; ++k) image.rgba[i * 4 + k] = pixels[i * static_cast<size_t>(channels) + k];
        // RGB files carry no alpha, so their pixels become fully opaque.
        image.rgba[i * 4 + 3] = channels == 4 ? pixels[i * 4 + 3] : 255;
    }
    return image;
}
