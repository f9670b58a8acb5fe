#include "capture/deflate_stream.h"

#include <array>
#include <cstring>

namespace brevalo::deflate {
namespace {

// The stream's bits, least significant first, through a 64-bit buffer.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // At least 56 bits in the buffer, or all that are left.
    void refill()
    {
        if (pos_ + 8 <= size_) {
            std::uint64_t word;
            std::memcpy(&word, data_ + pos_, sizeof word);
            // Bytes beyond the counted ones land where the next refill puts them again.
            buffer_ |= word << count_;
            pos_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        while (count_ <= 56 && pos_ < size_) {
            buffer_ |= std::uint64_t(data_[pos_++]) << count_;
            count_ += 8;
        }
    }
    int available() const { return count_; }
    // Whether that many bytes are still to be read: while 8 are, every refill leaves at least 56 bits.
    bool bytesAhead(std::size_t bytes) const { return pos_ + bytes <= size_; }
    std::uint32_t peek(int bits) const { return std::uint32_t(buffer_ & ((std::uint64_t(1) << bits) - 1)); }
    void drop(int bits)
    {
        buffer_ >>= bits;
        count_ -= bits;
    }
    // Takes `bits` (at most 32) once they are there.
    bool take(int bits, std::uint32_t& value)
    {
        if (count_ < bits)
            refill();
        if (count_ < bits)
            return false;
        value = peek(bits);
        drop(bits);
        return true;
    }
    std::size_t bitPosition() const { return pos_ * 8 - std::size_t(count_); }
    // Skips to the next byte boundary, then `bytes` whole bytes.
    bool skipBytes(std::size_t bytes)
    {
        const std::size_t at = (bitPosition() + 7) / 8;
        if (at + bytes > size_)
            return false;
        pos_ = at + bytes;
        buffer_ = 0;
        count_ = 0;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

constexpr int maxCodeBits = 15;
constexpr int tableBits = 11;

constexpr std::array<std::uint8_t, 29> lengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> distanceExtraBits = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A Huffman code's bits in the order the stream carries them (its first bit is the stream's first).
unsigned reversedCode(unsigned code, int bits)
{
    unsigned reversed = 0;
    for (int b = 0; b < bits; ++b)
        reversed |= ((code >> b) & 1u) << (bits - 1 - b);
    return reversed;
}

// The length and complement of an empty stored block, which ends a piece on a byte of its own.
constexpr std::array<std::uint8_t, 4> emptyStoredLength = {0x00, 0x00, 0xFF, 0xFF};

// What a code stands for, as far as skipping it goes.
enum class Kind : std::uint8_t { Literal, Length, End, Distance, Bad, Long };

// A canonical Huffman code read bit by bit: the number of codes of each length, and the symbols in code order.
class CanonicalCode {
public:
    // False for lengths that over-subscribe the code.
    bool build(const std::uint8_t* lengths, int symbols)
    {
        counts_.fill(0);
        for (int s = 0; s < symbols; ++s)
            ++counts_[lengths[s]];
        counts_[0] = 0;
        int left = 1;
        for (int bits = 1; bits <= maxCodeBits; ++bits) {
            left = (left << 1) - counts_[std::size_t(bits)];
            if (left < 0)
                return false;
        }
        std::array<std::uint16_t, maxCodeBits + 2> offsets{};
        for (int bits = 1; bits <= maxCodeBits; ++bits)
            offsets[std::size_t(bits + 1)] = std::uint16_t(offsets[std::size_t(bits)] + counts_[std::size_t(bits)]);
        for (int s = 0; s < symbols; ++s)
            if (lengths[s] != 0)
                sorted_[offsets[lengths[s]]++] = std::uint16_t(s);
        return true;
    }

    // The symbol whose code the next bits are, and the code's length in `bits`; -1 where they make none.
    // Nothing is dropped.
    int peekSymbol(const BitReader& in, int& bits) const
    {
        int code = 0;
        int first = 0;
        int index = 0;
        for (bits = 1; bits <= maxCodeBits && bits <= in.available(); ++bits) {
            code |= int((in.peek(bits) >> (bits - 1)) & 1u);
            const int count = counts_[std::size_t(bits)];
            if (code - count < first)
                return sorted_[std::size_t(index + (code - first))];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    // Calls `each(symbol, bits, code)` for every code, shortest first.
    template <class Each> void forEachCode(Each each) const
    {
        unsigned code = 0;
        int index = 0;
        for (int bits = 1; bits <= maxCodeBits; ++bits) {
            for (int i = 0; i < counts_[std::size_t(bits)]; ++i, ++code)
                each(int(sorted_[std::size_t(index++)]), bits, code);
            code <<= 1;
        }
    }

private:
    std::array<std::uint16_t, maxCodeBits + 1> counts_{};
    std::array<std::uint16_t, 320> sorted_{};
};

// A canonical Huffman code of the literal and length alphabet, or of the distances. Nothing is inflated, so
// a table entry tells only the kind of symbol and how many bits to skip for it: its code and the extra bits
// after it. Codes longer than the table's index are read bit by bit.
class Huffman {
public:
    // False for lengths that over-subscribe the code.
    bool build(const std::uint8_t* lengths, int symbols, bool distances)
    {
        distances_ = distances;
        if (!code_.build(lengths, symbols))
            return false;
        // Whatever no short code fills is a longer code's prefix, or no code at all.
        table_.fill(entry(Kind::Long, 0));
        code_.forEachCode([this](int symbol, int bits, unsigned code) {
            if (bits > tableBits)
                return;
            // The table is indexed by the code as the stream carries it.
            const unsigned reversed = reversedCode(code, bits);
            const std::uint8_t value = entry(kindOf(symbol), bits + extraBits(symbol));
            for (unsigned at = reversed; at < (1u << tableBits); at += 1u << bits)
                table_[at] = value;
        });
        return true;
    }

    // The next symbol's kind, its code and extra bits skipped; Bad where the bits make none. `Counted`:
    // whether the bits may run out; a caller that knows the reader holds the longest code with its extra
    // bits says not, and the check for them goes.
    template <bool Counted = true> Kind skip(BitReader& in) const
    {
        const std::uint8_t value = table_[in.peek(tableBits)];
        const auto kind = Kind(value >> 5);
        if (kind != Kind::Long) {
            const int bits = value & 31;
            if (Counted && bits > in.available())
                return Kind::Bad;
            in.drop(bits);
            return kind;
        }
        int bits = 0;
        const int symbol = code_.peekSymbol(in, bits);
        if (symbol < 0 || bits + extraBits(symbol) > in.available())
            return Kind::Bad;
        in.drop(bits + extraBits(symbol));
        return kindOf(symbol);
    }

private:
    static std::uint8_t entry(Kind kind, int bits) { return std::uint8_t(int(kind) << 5 | bits); }
    Kind kindOf(int symbol) const
    {
        if (distances_)
            return symbol < int(distanceExtraBits.size()) ? Kind::Distance : Kind::Bad;
        return symbol < 256 ? Kind::Literal : symbol == 256 ? Kind::End : symbol <= 285 ? Kind::Length : Kind::Bad;
    }
    int extraBits(int symbol) const
    {
        if (distances_)
            return symbol < int(distanceExtraBits.size()) ? distanceExtraBits[std::size_t(symbol)] : 0;
        return symbol > 256 && symbol <= 285 ? lengthExtraBits[std::size_t(symbol - 257)] : 0;
    }

    bool distances_ = false;
    CanonicalCode code_;
    std::array<std::uint8_t, 1 << tableBits> table_{};
};

struct FixedCodes {
    FixedCodes()
    {
        std::array<std::uint8_t, 288> lengths{};
        for (int s = 0; s < 288; ++s)
            lengths[std::size_t(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        literals.build(lengths.data(), 288, false);
        std::array<std::uint8_t, 30> distanceLengths{};
        distanceLengths.fill(5);
        distances.build(distanceLengths.data(), 30, true);
    }
    Huffman literals;
    Huffman distances;
};

bool readDynamicCodes(BitReader& in, Huffman& literals, Huffman& distances)
{
    std::uint32_t literalCount = 0;
    std::uint32_t distanceCount = 0;
    std::uint32_t lengthCodeCount = 0;
    if (!in.take(5, literalCount) || !in.take(5, distanceCount) || !in.take(4, lengthCodeCount))
        return false;
    literalCount += 257;
    distanceCount += 1;
    lengthCodeCount += 4;
    if (literalCount > 286 || distanceCount > 30)
        return false;
    static constexpr std::array<std::uint8_t, 19> order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 19> codeLengths{};
    for (std::uint32_t i = 0; i < lengthCodeCount; ++i) {
        std::uint32_t length = 0;
        if (!in.take(3, length))
            return false;
        codeLengths[order[i]] = std::uint8_t(length);
    }
    // The code of the code lengths: seven bits at most, read bit by bit.
    CanonicalCode lengthCode;
    if (!lengthCode.build(codeLengths.data(), 19))
        return false;
    std::array<std::uint8_t, 286 + 30> lengths{};
    for (std::uint32_t i = 0; i < literalCount + distanceCount;) {
        if (in.available() < maxCodeBits)
            in.refill();
        int bits = 0;
        const int symbol = lengthCode.peekSymbol(in, bits);
        if (symbol < 0)
            return false;
        in.drop(bits);
        if (symbol < 16) {
            lengths[i++] = std::uint8_t(symbol);
            continue;
        }
        std::uint32_t repeat = 0;
        std::uint8_t value = 0;
        if (symbol == 16) {
            if (i == 0 || !in.take(2, repeat))
                return false;
            value = lengths[i - 1];
            repeat += 3;
        } else if (symbol == 17) {
            if (!in.take(3, repeat))
                return false;
            repeat += 3;
        } else {
            if (!in.take(7, repeat))
                return false;
            repeat += 11;
        }
        if (i + repeat > literalCount + distanceCount)
            return false;
        while (repeat-- > 0)
            lengths[i++] = value;
    }
    // A block without its end-of-block code could not end.
    return lengths[256] != 0 && literals.build(lengths.data(), int(literalCount), false) &&
           distances.build(lengths.data() + literalCount, int(distanceCount), true);
}

// Reads the codes of one compressed block up to and including its end-of-block code.
bool skipCodes(BitReader& stream, const Huffman& literals, const Huffman& distances)
{
    // A copy of the reader whose address stays here: the tables are bytes, which may alias anything, so the
    // caller's reader would be stored and loaded again around every look-up.
    BitReader in = stream;
    const auto done = [&](bool read) {
        stream = in;
        return read;
    };
    // Most of a stream is read here, where every refill leaves 56 bits: two codes of the literal alphabet
    // (15 bits and 5 extra at most each) fit, and a distance (28 at most) after one more refill, so no
    // count is checked. Literals come in runs in a picture's stream, hence two before the next refill.
    // Sixteen bytes ahead keep the second refill whole too.
    while (in.bytesAhead(16)) {
        in.refill();
        Kind kind = literals.skip<false>(in);
        if (kind == Kind::Literal) {
            kind = literals.skip<false>(in);
            if (kind == Kind::Literal)
                continue;
        }
        if (kind == Kind::Length) {
            if (in.available() < 28)
                in.refill();
            if (distances.skip<false>(in) != Kind::Distance)
                return done(false);
            continue;
        }
        return done(kind == Kind::End);
    }
    // The stream's end, where bits are counted.
    for (;;) {
        // A length and its distance take at most 48 bits with their extra bits.
        if (in.available() < 48)
            in.refill();
        switch (literals.skip(in)) {
        case Kind::Literal:
            continue;
        case Kind::Length:
            if (distances.skip(in) != Kind::Distance)
                return done(false);
            continue;
        case Kind::End:
            return done(true);
        default:
            return done(false);
        }
    }
}

} // namespace

// The stream's bits as the format packs them: least significant first, Huffman codes most significant first.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // `count` bits of `bits`, at most 32.
    void put(std::uint32_t bits, int count)
    {
        buffer_ |= std::uint64_t(bits) << count_;
        count_ += count;
        while (count_ >= 8) {
            out_.push_back(std::uint8_t(buffer_));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    void putCode(std::uint32_t code, int length) { put(reversedCode(code, length), length); }
    void alignToByte()
    {
        if (count_ > 0)
            put(0, 8 - count_);
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

// The canonical codes of code lengths, as the format assigns them (the reader's own order of them).
template <std::size_t Symbols>
std::array<std::uint16_t, Symbols> canonicalCodes(const std::array<std::uint8_t, Symbols>& lengths)
{
    CanonicalCode code;
    code.build(lengths.data(), int(Symbols));
    std::array<std::uint16_t, Symbols> codes{};
    code.forEachCode([&](int symbol, int, unsigned value) { codes[std::size_t(symbol)] = std::uint16_t(value); });
    return codes;
}

// The first length each length symbol (257 ...) stands for.
constexpr std::array<std::uint16_t, 29> lengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};

std::optional<FinalBlock> findFinalBlock(const std::uint8_t* data, std::size_t size)
{
    static const FixedCodes fixed;
    BitReader in(data, size);
    Huffman literals;
    Huffman distances;
    for (;;) {
        in.refill();
        const std::size_t header = in.bitPosition();
        std::uint32_t final = 0;
        std::uint32_t type = 0;
        if (!in.take(1, final) || !in.take(2, type))
            return std::nullopt;
        if (type == 0) {
            // Stored: aligned to a byte, its length and the length's complement, then the bytes.
            if (!in.take((8 - int(in.bitPosition() % 8)) % 8, type))
                return std::nullopt;
            std::uint32_t length = 0;
            std::uint32_t complement = 0;
            if (!in.take(16, length) || !in.take(16, complement) || (length ^ 0xFFFFu) != complement ||
                !in.skipBytes(length))
                return std::nullopt;
        } else if (type == 1) {
            if (!skipCodes(in, fixed.literals, fixed.distances))
                return std::nullopt;
        } else if (type == 2) {
            if (!readDynamicCodes(in, literals, distances) || !skipCodes(in, literals, distances))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (final)
            return FinalBlock{header, in.bitPosition()};
    }
}

bool appendAsPiece(std::vector<std::uint8_t>& out, const std::uint8_t* stream, std::size_t size)
{
    const std::optional<FinalBlock> last = findFinalBlock(stream, size);
    if (!last)
        return false;
    const std::size_t start = out.size();
    // Up to the end of the last block, then a stored block's header (three zero bits: not final, stored),
    // zeros to the byte's end, and its empty length with the complement.
    const std::size_t bytes = (last->endBit + 3 + 7) / 8;
    out.resize(start + bytes);
    std::memcpy(out.data() + start, stream, std::min(bytes, (last->endBit + 7) / 8));
    std::uint8_t* piece = out.data() + start;
    if (const std::size_t used = last->endBit % 8; used != 0)
        piece[last->endBit / 8] &= std::uint8_t((1u << used) - 1);
    piece[last->headerBit / 8] &= std::uint8_t(~(1u << (last->headerBit % 8)));
    out.insert(out.end(), emptyStoredLength.begin(), emptyStoredLength.end());
    return true;
}

std::uint32_t adler32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondLength)
{
    constexpr std::uint32_t base = 65521;
    const std::uint32_t remainder = std::uint32_t(secondLength % base);
    std::uint32_t sum1 = first & 0xFFFF;
    std::uint32_t sum2 = std::uint32_t((std::uint64_t(remainder) * sum1) % base);
    sum1 += (second & 0xFFFF) + base - 1;
    sum2 += ((first >> 16) & 0xFFFF) + ((second >> 16) & 0xFFFF) + base - remainder;
    if (sum1 >= base)
        sum1 -= base;
    if (sum1 >= base)
        sum1 -= base;
    if (sum2 >= base << 1)
        sum2 -= base << 1;
    if (sum2 >= base)
        sum2 -= base;
    return sum1 | (sum2 << 16);
}

void appendZeroRows(std::vector<std::uint8_t>& out, std::uint8_t filterByte, std::size_t rowBytes, std::size_t rows,
                    bool final)
{
    // A row: its filter byte and its first zero as literals, then the other zeros as matches of the byte
    // before, 258 bytes (the longest) at a time and one for what is left, or literals where that is shorter
    // than a match can be.
    const std::size_t longMatches = (rowBytes - 1) / 258;
    const int tail = int((rowBytes - 1) % 258);
    int tailSymbol = 257;
    while (tail >= 3 && tailSymbol < 284 && lengthBase[std::size_t(tailSymbol - 256)] <= tail)
        ++tailSymbol;
    const int tailExtra = tail >= 3 ? int(lengthExtraBits[std::size_t(tailSymbol - 257)]) : 0;

    // The code: the longest match in one bit, the tail's in two, the zero in three, the filter byte and the
    // block's end in four (all of 286 symbols, the rest unused); two distance codes of one bit, the second
    // unused, as readers want complete codes.
    constexpr std::size_t literalSymbols = 286;
    std::array<std::uint8_t, literalSymbols> literalLengths{};
    literalLengths[285] = 1;
    literalLengths[std::size_t(tailSymbol)] = 2;
    literalLengths[0] = 3;
    literalLengths[256] = filterByte == 0 ? 3 : 4;
    if (filterByte != 0)
        literalLengths[filterByte] = 4;
    const std::array<std::uint8_t, 2> distanceLengths = {1, 1};
    const auto literalCodes = canonicalCodes(literalLengths);
    const auto distanceCodes = canonicalCodes(distanceLengths);

    BitWriter bits(out);
    bits.put(final ? 1 : 0, 1);
    bits.put(2, 2); // dynamic codes
    bits.put(literalSymbols - 257, 5);
    bits.put(std::uint32_t(distanceLengths.size() - 1), 5);
    // The code of the code lengths: its eight symbols in use (0-4 and the repeats) three bits each, given in
    // the format's order up to the last of them (1, the 18th).
    static constexpr std::array<std::uint8_t, 19> order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 19> lengthCodeLengths{};
    for (const int symbol : {0, 1, 2, 3, 4, 16, 17, 18})
        lengthCodeLengths[std::size_t(symbol)] = 3;
    const auto lengthCodes = canonicalCodes(lengthCodeLengths);
    bits.put(18 - 4, 4);
    for (std::size_t i = 0; i < 18; ++i)
        bits.put(lengthCodeLengths[order[i]], 3);
    // The lengths of both codes, one sequence; runs of zeros as repeats.
    std::array<std::uint8_t, literalSymbols + 2> lengths{};
    std::copy(literalLengths.begin(), literalLengths.end(), lengths.begin());
    std::copy(distanceLengths.begin(), distanceLengths.end(), lengths.begin() + literalSymbols);
    for (std::size_t i = 0; i < lengths.size();) {
        if (lengths[i] != 0) {
            bits.putCode(lengthCodes[lengths[i]], 3);
            ++i;
            continue;
        }
        std::size_t zeros = 0;
        while (i + zeros < lengths.size() && lengths[i + zeros] == 0)
            ++zeros;
        i += zeros;
        while (zeros >= 11) {
            const std::size_t run = std::min<std::size_t>(zeros, 138);
            bits.putCode(lengthCodes[18], 3);
            bits.put(std::uint32_t(run - 11), 7);
            zeros -= run;
        }
        if (zeros >= 3) {
            bits.putCode(lengthCodes[17], 3);
            bits.put(std::uint32_t(zeros - 3), 3);
            zeros = 0;
        }
        for (; zeros > 0; --zeros)
            bits.putCode(lengthCodes[0], 3);
    }

    const auto literal = [&](int symbol) {
        bits.putCode(literalCodes[std::size_t(symbol)], literalLengths[std::size_t(symbol)]);
    };
    for (std::size_t row = 0; row < rows; ++row) {
        literal(filterByte);
        literal(0);
        for (std::size_t m = 0; m < longMatches; ++m) {
            literal(285);
            bits.putCode(distanceCodes[0], 1);
        }
        if (tail >= 3) {
            literal(tailSymbol);
            bits.put(std::uint32_t(tail - lengthBase[std::size_t(tailSymbol - 257)]), tailExtra);
            bits.putCode(distanceCodes[0], 1);
        } else {
            for (int zero = 0; zero < tail; ++zero)
                literal(0);
        }
    }
    literal(256);
    if (!final) {
        // An empty stored block: three zero bits, the byte's end, its length and the length's complement.
        bits.put(0, 3);
        bits.alignToByte();
        out.insert(out.end(), emptyStoredLength.begin(), emptyStoredLength.end());
        return;
    }
    bits.alignToByte();
}

} // namespace brevalo::deflate
