#pragma once
// Conventional memory as DOS hands it out: blocks of paragraphs, each led by
// a one-paragraph control block, first fit, free neighbours merged.
#include <cstdint>
#include <vector>

class DosArena {
public:
    struct Result {
        uint16_t error = 0;    // 0, or 7, 8 or 9 as DOS reports them
        uint16_t segment = 0;  // the block (first paragraph after its header)
        uint16_t largest = 0;  // on error 8: the largest block that would fit
    };

    // The arena spans [first_segment, end_segment); DOS uses the first
    // paragraph of every block for its header.
    DosArena(uint16_t first_segment, uint16_t end_segment);

    Result allocate(uint16_t paragraphs, uint16_t owner);
    uint16_t free(uint16_t segment);
    Result resize(uint16_t segment, uint16_t paragraphs);
    // Frees every block a terminating program still owns.
    void free_owned_by(uint16_t owner);

    uint16_t largest_free() const;
    uint32_t free_paragraphs() const;
    uint16_t size_of(uint16_t segment) const;  // 0 if not a block
    uint16_t owner_of(uint16_t segment) const;
    void set_owner(uint16_t segment, uint16_t owner);

private:
    struct Block {
        uint16_t header;  // segment of the control block
        uint16_t size;    // paragraphs after the header
        uint16_t owner;   // 0: free
    };
    int find(uint16_t segment) const;
    void merge_free();

    std::vector<Block> blocks_;
};
