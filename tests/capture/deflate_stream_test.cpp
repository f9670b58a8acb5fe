#include "capture/deflate_stream.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRandomGenerator>

namespace brevalo {
namespace {

// The raw deflate stream inside Qt's zlib framing (a 4-byte length, the zlib header, the stream, Adler-32).
QByteArray rawDeflate(const QByteArray& data, int level)
{
    // Qt makes no stream of nothing: a final block of fixed codes holding only its end.
    if (data.isEmpty())
        return QByteArray("\x03\x00", 2);
    const QByteArray framed = qCompress(data, level);
    return framed.mid(6, framed.size() - 10);
}

std::uint32_t adler32(const QByteArray& data)
{
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : data) {
        a = (a + std::uint8_t(byte)) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// What zlib makes of a stream in its format (the zlib header, the deflate stream) with the given checksum of
// its data appended; qUncompress wants the data's length first.
QByteArray inflatedByZlib(std::vector<std::uint8_t> stream, std::uint32_t adler, qsizetype length)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(std::uint8_t(adler >> shift));
    QByteArray framed;
    for (int shift = 24; shift >= 0; shift -= 8)
        framed += char(std::uint8_t(length >> shift));
    framed.append(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size()));
    return qUncompress(framed);
}

QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Streams of every block kind (stored, fixed, dynamic, and several of them): the last block is found
// where it is, and it ends in the stream's last byte.
TEST(DeflateStreamTest, TheLastBlockIsFoundInStreamsOfEveryKind)
{
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text.append("line ").append(QByteArray::number(i * 7919 % 1000)).append(" of the quarterly figures\n");
    const struct {
        const char* what;
        QByteArray stream;
    } cases[] = {
        {"stored", rawDeflate(noise(200000), 0)},
        {"incompressible, stored by choice", rawDeflate(noise(70000), 9)},
        {"fixed codes", rawDeflate(QByteArray("hello, sign"), 6)},
        {"dynamic codes, many blocks", rawDeflate(text, 6)},
        {"empty", rawDeflate({}, 6)},
    };
    for (const auto& [what, stream] : cases) {
        SCOPED_TRACE(what);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.constData());
        const std::optional<deflate::FinalBlock> last = deflate::findFinalBlock(bytes, std::size_t(stream.size()));
        ASSERT_TRUE(last);
        EXPECT_EQ((last->endBit + 7) / 8, std::size_t(stream.size()));
        EXPECT_LT(last->headerBit, last->endBit);
        EXPECT_EQ((bytes[last->headerBit / 8] >> (last->headerBit % 8)) & 1, 1) << "the final flag";
    }
}

// Streams cut short or not deflate at all are refused, and nothing is appended for them.
TEST(DeflateStreamTest, BrokenStreamsAreRefused)
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text.append("row ").append(QByteArray::number(i)).append("\n");
    const QByteArray whole = rawDeflate(text, 6);
    const QByteArray broken[] = {whole.left(whole.size() / 2), whole.left(1), QByteArray(),
                                 QByteArray("\x07", 1) /* final, reserved block type */,
                                 QByteArray("\x01\x05\x00\x05\x00", 5) /* stored, length without complement */};
    for (const QByteArray& stream : broken) {
        SCOPED_TRACE(stream.size());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.constData());
        EXPECT_FALSE(deflate::findFinalBlock(bytes, std::size_t(stream.size())));
        std::vector<std::uint8_t> out{1, 2, 3};
        EXPECT_FALSE(deflate::appendAsPiece(out, bytes, std::size_t(stream.size())));
        EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3}));
    }
}

// Pieces deflated apart and joined inflate to the data one after the other, checked by zlib's own
// checksum against the combined one.
TEST(DeflateStreamTest, JoinedPiecesInflateToTheWholeData)
{
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text.append("entry ").append(QByteArray::number(i * 31 % 977)).append("\n");
    const QByteArray parts[] = {text, noise(9000), QByteArray("x"), text.left(100), QByteArray(), noise(70000)};
    std::vector<std::uint8_t> stream{0x78, 0x5E};
    QByteArray whole;
    std::uint32_t adler = 1;
    for (const QByteArray& part : parts) {
        const QByteArray raw = rawDeflate(part, part.size() > 50000 ? 0 : 6);
        if (&part != &parts[std::size(parts) - 1]) {
            ASSERT_TRUE(deflate::appendAsPiece(stream, reinterpret_cast<const std::uint8_t*>(raw.constData()),
                                               std::size_t(raw.size())));
        } else {
            stream.insert(stream.end(), raw.begin(), raw.end());
        }
        adler = &part == &parts[0] ? adler32(part)
                                   : deflate::adler32Combine(adler, adler32(part), std::size_t(part.size()));
        whole += part;
    }
    EXPECT_EQ(adler, adler32(whole));
    EXPECT_EQ(inflatedByZlib(stream, adler, whole.size()), whole);
}

// Rows written as repeats (a filter byte, then zeros) are those rows to zlib, as a piece between others and as
// the stream's last block, whatever is left of a row after its longest matches (nothing, too little for a
// match, a match's worth).
TEST(DeflateStreamTest, RepeatedRowsInflateToTheirZeros)
{
    const struct {
        std::uint8_t filterByte;
        std::size_t rowBytes;
    } rowKinds[] = {{2, 1}, {2, 3}, {2, 4}, {2, 259}, {2, 260}, {2, 261}, {2, 517}, {2, 5760}, {0, 9}};
    for (const auto& [filterByte, rowBytes] : rowKinds) {
        for (const std::size_t rows : {std::size_t(1), std::size_t(37)}) {
            SCOPED_TRACE(std::to_string(rows) + " rows of " + std::to_string(rowBytes) + " bytes, filter " +
                         std::to_string(filterByte));
            QByteArray expected;
            for (std::size_t row = 0; row < rows; ++row)
                expected.append(char(filterByte)).append(QByteArray(qsizetype(rowBytes), '\0'));
            const QByteArray before = noise(3000);
            const QByteArray after = QByteArray("the rows after them");
            // As a piece, between deflated pieces; and the same rows as the last block.
            std::vector<std::uint8_t> stream{0x78, 0x5E};
            const QByteArray first = rawDeflate(before, 6);
            ASSERT_TRUE(deflate::appendAsPiece(stream, reinterpret_cast<const std::uint8_t*>(first.constData()),
                                               std::size_t(first.size())));
            deflate::appendZeroRows(stream, filterByte, rowBytes, rows, false);
            const QByteArray last = rawDeflate(after, 6);
            stream.insert(stream.end(), last.begin(), last.end());
            const QByteArray whole = QByteArray(before).append(expected).append(after);
            EXPECT_EQ(inflatedByZlib(stream, adler32(whole), whole.size()), whole);

            std::vector<std::uint8_t> alone;
            deflate::appendZeroRows(alone, filterByte, rowBytes, rows, true);
            const std::optional<deflate::FinalBlock> block = deflate::findFinalBlock(alone.data(), alone.size());
            ASSERT_TRUE(block);
            EXPECT_EQ(block->headerBit, 0u);
            EXPECT_EQ((block->endBit + 7) / 8, alone.size());
            std::vector<std::uint8_t> zlib{0x78, 0x5E};
            zlib.insert(zlib.end(), alone.begin(), alone.end());
            EXPECT_EQ(inflatedByZlib(zlib, adler32(expected), expected.size()), expected);
            // A screen's rows, about a byte a match: no larger than deflate's own of them but for its header (rows
            // of a pixel or so it matches across, these not).
            if (rowBytes > 258) {
                EXPECT_LE(qsizetype(alone.size()), rawDeflate(expected, 6).size() * 3 / 2 + 48);
            }
        }
    }
}

} // namespace
} // namespace brevalo
