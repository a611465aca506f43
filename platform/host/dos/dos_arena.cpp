// DOS's memory arena: first fit, control blocks, owners, merging.
#include "dos_arena.h"

#include <algorithm>

DosArena::DosArena(uint16_t first_segment, uint16_t end_segment) {
    blocks_.push_back({first_segment, static_cast<uint16_t>(end_segment - first_segment - 1), 0});
}

// Matches only blocks in use, so the segment of a free block gives -1 and freeing a block twice
// reports error 9.
int DosArena::find(uint16_t segment) const {
    for (size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i].owner != 0 && blocks_[i].header + 1 == segment) return static_cast<int>(i);
    return -1;
}

void DosArena::merge_free() {
    for (size_t i = 0; i + 1 < blocks_.size();) {
        if (blocks_[i].owner == 0 && blocks_[i + 1].owner == 0) {
            // The second header becomes usable memory, hence the extra 1: free blocks of 10 and 5
            // paragraphs become one of 16. The index stays put afterwards, so a longer run of free
            // blocks merges too.
            blocks_[i].size = static_cast<uint16_t>(blocks_[i].size + 1 + blocks_[i + 1].size);
            blocks_.erase(blocks_.begin() + static_cast<long>(i) + 1);
        } else {
            ++i;
        }
    }
}

uint16_t DosArena::largest_free() const {
    uint16_t best = 0;
    for (const Block& b : blocks_)
        if (b.owner == 0) best = std::max(best, b.size);
    return best;
}

uint32_t DosArena::free_paragraphs() const {
    uint32_t sum = 0;
    for (const Block& b : blocks_)
        if (b.owner == 0) sum += b.size;
    return sum;
}

uint16_t DosArena::size_of(uint16_t segment) const {
    int i = find(segment);
    return i < 0 ? 0 : blocks_[static_cast<size_t>(i)].size;
}

uint16_t DosArena::owner_of(uint16_t segment) const {
    int i = find(segment);
    return i < 0 ? 0 : blocks_[static_cast<size_t>(i)].owner;
}

DosArena::Result DosArena::allocate(uint16_t paragraphs, uint16_t owner) {
    for (size_t i = 0; i < blocks_.size(); ++i) {
        Block& b = blocks_[i];
        if (b.owner != 0 || b.size < paragraphs) continue;
        if (b.size > paragraphs) {
            // A surplus of one paragraph still gets a block, of size 0, so that the list keeps
            // covering the arena without gaps.
            Block rest{static_cast<uint16_t>(b.header + 1 + paragraphs),
                       static_cast<uint16_t>(b.size - paragraphs - 1), 0};
            b.size = paragraphs;
            blocks_.insert(blocks_.begin() + static_cast<long>(i) + 1, rest);
        }
        // The insertion may have moved the vector's storage, so the block is reached by index
        // again and not through b.
        blocks_[i].owner = owner ? owner : 8;
        return {0, static_cast<uint16_t>(blocks_[i].header + 1), 0};
    }
    return {8, 0, largest_free()};
}

uint16_t DosArena::free(uint16_t segment) {
    int i = find(segment);
    if (i < 0) return 9;
    blocks_[static_cast<size_t>(i)].owner = 0;
    merge_free();
    return 0;
}

DosArena::Result DosArena::resize(uint16_t segment, uint16_t paragraphs) {
    int found = find(segment);
    if (found < 0) return {9, 0, 0};
    size_t i = static_cast<size_t>(found);
    Block& b = blocks_[i];
    if (paragraphs <= b.size) {
        if (paragraphs < b.size) {
            Block rest{static_cast<uint16_t>(b.header + 1 + paragraphs),
                       static_cast<uint16_t>(b.size - paragraphs - 1), 0};
            b.size = paragraphs;
            blocks_.insert(blocks_.begin() + static_cast<long>(i) + 1, rest);
            merge_free();
        }
        return {0, segment, 0};
    }
    // Growing takes the free block that follows, if there is one and it is enough.
    uint32_t room = b.size;
    bool next_free = i + 1 < blocks_.size() && blocks_[i + 1].owner == 0;
    if (next_free) room += 1u + blocks_[i + 1].size;
    // A block of 10 followed by a free one of 5 can grow to 16, as the header between them is
    // gained.
    if (room < paragraphs) return {8, 0, static_cast<uint16_t>(room)};
    if (next_free) {
        b.size = static_cast<uint16_t>(room);
        blocks_.erase(blocks_.begin() + static_cast<long>(i) + 1);
    }
    // The block is now large enough, so this second call takes the shrinking branch and splits off
    // what is left over.
    return resize(segment, paragraphs);
}

void DosArena::free_owned_by(uint16_t owner) {
    for (Block& b : blocks_)
        if (b.owner == owner) b.owner = 0;
    merge_free();
}

void DosArena::set_owner(uint16_t segment, uint16_t owner) {
    int i = find(segment);
    if (i >= 0 && owner != 0) blocks_[static_cast<size_t>(i)].owner = owner;
}
