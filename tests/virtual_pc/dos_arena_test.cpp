// DOS's memory blocks: where "not enough memory" happens and what it reports.
#include <gtest/gtest.h>

#include "platform/host/dos/dos_arena.h"

namespace {

constexpr uint16_t first = 0x1000;
constexpr uint16_t end = 0x2000;  // 4095 paragraphs after the first header

TEST(DosArena, AllocatesFirstFitWithAHeaderParagraphPerBlock) {
    DosArena arena(first, end);
    EXPECT_EQ(arena.largest_free(), 0x0FFF);
    DosArena::Result a = arena.allocate(0x100, 1);
    DosArena::Result b = arena.allocate(0x200, 1);
    ASSERT_EQ(a.error, 0);
    ASSERT_EQ(b.error, 0);
    EXPECT_EQ(a.segment, first + 1);
    EXPECT_EQ(b.segment, first + 1 + 0x100 + 1);
    EXPECT_EQ(arena.largest_free(), 0x0FFF - 0x100 - 1 - 0x200 - 1);
}

TEST(DosArena, TooLargeARequestFailsWithTheLargestBlockThatWouldFit) {
    DosArena arena(first, end);
    arena.allocate(0x800, 1);
    DosArena::Result r = arena.allocate(0x900, 1);
    EXPECT_EQ(r.error, 8);
    EXPECT_EQ(r.largest, 0x0FFF - 0x800 - 1);
    // Exactly the largest still fits.
    EXPECT_EQ(arena.allocate(r.largest, 1).error, 0);
    EXPECT_EQ(arena.largest_free(), 0);
}

TEST(DosArena, FreedNeighboursMergeIntoOneBlock) {
    DosArena arena(first, end);
    DosArena::Result a = arena.allocate(0x100, 1);
    DosArena::Result b = arena.allocate(0x100, 1);
    DosArena::Result c = arena.allocate(0x100, 1);
    (void)c;
    EXPECT_EQ(arena.free(a.segment), 0);
    EXPECT_EQ(arena.free(b.segment), 0);
    // The two holes and the header between them make one block of 201h.
    EXPECT_EQ(arena.allocate(0x201, 1).segment, a.segment);
}

TEST(DosArena, FreeingSomethingThatIsNoBlockFails) {
    DosArena arena(first, end);
    DosArena::Result a = arena.allocate(0x100, 1);
    EXPECT_EQ(arena.free(a.segment + 1), 9);
    EXPECT_EQ(arena.free(a.segment), 0);
    EXPECT_EQ(arena.free(a.segment), 9);  // twice
}

TEST(DosArena, ResizeShrinksInPlaceAndGrowsIntoTheFreeBlockAfter) {
    DosArena arena(first, end);
    DosArena::Result a = arena.allocate(0x0FFF, 1);  // everything, like a starting program
    ASSERT_EQ(a.error, 0);
    EXPECT_EQ(arena.allocate(1, 1).error, 8);

    EXPECT_EQ(arena.resize(a.segment, 0x400).error, 0);
    EXPECT_EQ(arena.size_of(a.segment), 0x400);
    EXPECT_EQ(arena.largest_free(), 0x0FFF - 0x400 - 1);

    EXPECT_EQ(arena.resize(a.segment, 0x600).error, 0);
    EXPECT_EQ(arena.size_of(a.segment), 0x600);

    // A block behind it stops the growth; the error tells how far it could go.
    DosArena::Result b = arena.allocate(0x100, 1);
    ASSERT_EQ(b.error, 0);
    DosArena::Result r = arena.resize(a.segment, 0x800);
    EXPECT_EQ(r.error, 8);
    EXPECT_EQ(r.largest, 0x600);
    EXPECT_EQ(arena.size_of(a.segment), 0x600);
    EXPECT_EQ(arena.resize(b.segment + 5, 1).error, 9);
}

TEST(DosArena, EndingAProgramFreesEverythingItOwned) {
    DosArena arena(first, end);
    arena.allocate(0x100, 7);
    DosArena::Result kept = arena.allocate(0x100, 3);
    arena.allocate(0x100, 7);
    arena.free_owned_by(7);
    EXPECT_EQ(arena.owner_of(kept.segment), 3);
    EXPECT_EQ(arena.free_paragraphs(), 0x0FFF - 0x100 - 2u);
}

}  // namespace
