#include "report/SectionList.h"
#include "report/SectionPieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace telvor;

namespace {

// Writes each section as its id and a line end; a piece is what was written since the last one.
class IdPieceMaker : public SectionPieceMaker {
public:
    void writeSection(int, const QString &sectionId) override { m_bytes += sectionId.toUtf8() + '\n'; }
    ReportPiece takePiece(bool) override
    {
        ReportPiece piece;
        piece.bytes = std::exchange(m_bytes, QByteArray());
        return piece;
    }

private:
    QByteArray m_bytes;
};

// Ids "s0", "s1", ...; the ones named in mayBeLong are marked so.
SectionList sectionsOf(int count, const std::vector<int> &mayBeLong)
{
    SectionList list;
    for (int i = 0; i < count; ++i) {
        list.append(QStringLiteral("s%1").arg(i));
        if (std::find(mayBeLong.begin(), mayBeLong.end(), i) != mayBeLong.end())
            list.markLastMayBeLong();
    }
    return list;
}

} // namespace

// Every section is written once and the pieces reach the file in report order, whatever the threads
// and the chunk size; a section that may be long is a piece of its own (its thread had it alone),
// so that a run of them is shared among the threads.
TEST(SectionPieces, PiecesInReportOrderAndLongSectionsAlone)
{
    const std::vector<int> mayBeLong = {0, 40, 41, 42, 99, 199};
    const SectionList sections = sectionsOf(200, mayBeLong);
    EXPECT_EQ(sections.nextMayBeLong(1), 40);
    EXPECT_EQ(sections.nextMayBeLong(43), 99);
    EXPECT_EQ(sections.nextMayBeLong(200), 200);

    QByteArray expected;
    for (int i = 0; i < sections.size(); ++i)
        expected += sections.at(i).toUtf8() + '\n';
    for (const auto &[threads, chunkSize] : {std::pair{1, 64}, std::pair{2, 16}, std::pair{3, 7}, std::pair{4, 1}}) {
        SCOPED_TRACE(testing::Message() << threads << " threads, chunks of " << chunkSize);
        QByteArray file;
        std::vector<QByteArray> pieces;
        const SectionPiecesResult result = WriteSectionsInPieces(
            sections, [] { return std::make_unique<IdPieceMaker>(); },
            [&](ReportPiece &piece) {
                file += piece.bytes;
                pieces.push_back(piece.bytes);
                return true;
            },
            {}, threads, chunkSize);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(file, expected);
        for (const int position : mayBeLong) {
            const QByteArray alone = sections.at(position).toUtf8() + '\n';
            EXPECT_NE(std::find(pieces.begin(), pieces.end(), alone), pieces.end()) << position;
        }
    }
}
