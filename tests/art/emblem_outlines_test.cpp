// The emblem's outlines: each closed, bad points and open figures refused.
#include <gtest/gtest.h>

#include "emblem_outlines.h"

namespace {

TEST(EmblemOutlines, EachOutlineClosesOnItsFirstPoint) {
    const auto outlines = parse_emblem_outlines("; two figures\nT 0,0 4,0 2,3\nQ -1,-1 1,-1 1,1 -1,1\n");
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[1].figure, "Q");
    const auto edges = outline_edges(outlines);
    // Three edges from T and four from Q, so edges[2] and edges[6] are the closing ones.
    ASSERT_EQ(edges.size(), 7u);
    EXPECT_EQ(edges[2].a, (SourceVertex{2, 3, emblem_z}));
    EXPECT_EQ(edges[2].b, (SourceVertex{0, 0, emblem_z}));
    EXPECT_EQ(edges[6].b, (SourceVertex{-1, -1, emblem_z}));
}

TEST(EmblemOutlines, RejectsBadPointsAndOpenFigures) {
    for (const char* text : {"T 0,0 4;0 2,3\n", "T 0,0 4,0 2,3x\n", "T 0,0 4,0\n"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parse_emblem_outlines(text), std::runtime_error);
    }
}

}  // namespace
