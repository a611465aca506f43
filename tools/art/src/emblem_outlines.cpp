// The emblem's outlines read from their text source.
#include "emblem_outlines.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::vector<EmblemOutline> parse_emblem_outlines(const std::string& text) {
    std::vector<EmblemOutline> outlines;
    std::istringstream in(text);
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty() || line[0] == ';') continue;
        std::istringstream words(line);
        EmblemOutline outline;
        words >> outline.figure;
        std::string point;
        while (words >> point) {
            // The text gives only x and y; the whole emblem lies in one plane.
            SourceVertex v{0, 0, emblem_z};
            char comma = 0;
            std::istringstream p(point);
            // Reading the last number must reach the end of the word, so "3,4x" is refused as well
            // as "3;4".
            if (!(p >> v.x >> comma >> v.y) || comma != ',' || !p.eof())
                throw std::runtime_error("emblem line " + std::to_string(line_number) + ": bad point " + point);
            outline.points.push_back(v);
        }
        if (outline.points.size() < 3)
            throw std::runtime_error("emblem line " + std::to_string(line_number) + ": an outline needs 3 points");
        outlines.push_back(outline);
    }
    return outlines;
}

std::vector<EmblemOutline> read_emblem_outlines(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot open " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return parse_emblem_outlines(s.str());
}

std::vector<SourceSegment> outline_edges(const std::vector<EmblemOutline>& outlines) {
    std::vector<SourceSegment> edges;
    // The modulus joins the last point to the first: three points give edges 0-1, 1-2 and 2-0.
    for (const EmblemOutline& o : outlines)
        for (size_t i = 0; i < o.points.size(); ++i)
            edges.push_back({o.points[i], o.points[(i + 1) % o.points.size()]});
    return edges;
}
