// The emblem's closed outlines.
#pragma once
#include <string>
#include <vector>

#include "data_source.h"

constexpr int emblem_z = 30;

// One closed outline of the emblem: its corner points in drawing order.
struct EmblemOutline {
    std::string figure;
    std::vector<SourceVertex> points;
};

// Reads the outline file; throws std::runtime_error naming the line on bad input.
std::vector<EmblemOutline> parse_emblem_outlines(const std::string& text);
std::vector<EmblemOutline> read_emblem_outlines(const std::string& path);

// Every edge of every outline, each outline closed back to its first point.
std::vector<SourceSegment> outline_edges(const std::vector<EmblemOutline>& outlines);
