// The emblem's edges matched to the star's segments by the Hungarian method.
#include "segment_pairing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

double planar_distance(const SourceVertex& p, const SourceVertex& q) {
    return std::hypot(double(p.x - q.x), double(p.y - q.y));
}

bool collapsed(const SourceSegment& s) { return s.a == s.b; }

double straight_cost(const SourceSegment& s, const SourceSegment& e) {
    return planar_distance(s.a, e.a) + planar_distance(s.b, e.b);
}

double swapped_cost(const SourceSegment& s, const SourceSegment& e) {
    return planar_distance(s.a, e.b) + planar_distance(s.b, e.a);
}

// Minimum-cost perfect matching of rows to columns (Hungarian method with potentials).
std::vector<int> assign(const std::vector<std::vector<double>>& cost) {
    // Rows and columns count from 1 here, and index 0 is a helper column that holds the row being
    // placed. p[j] is the row matched to column j, 0 while it is free; way[j] is the column from
    // which j was reached. The table must be square.
    const int n = int(cost.size());
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> u(n + 1), v(n + 1);
    std::vector<int> p(n + 1), way(n + 1);
    for (int i = 1; i <= n; ++i) {
        p[0] = i;
        int j0 = 0;
        std::vector<double> minv(n + 1, inf);
        std::vector<bool> used(n + 1, false);
        do {
            used[j0] = true;
            const int i0 = p[j0];
            double delta = inf;
            int j1 = 0;
            for (int j = 1; j <= n; ++j) {
                if (used[j]) continue;
                // The cost less both potentials never falls below zero for a settled row, so the
                // smallest slack in minv shows the next column to try.
                const double cur = cost[i0 - 1][j - 1] - u[i0] - v[j];
                if (cur < minv[j]) {
                    minv[j] = cur;
                    way[j] = j0;
                }
                if (minv[j] < delta) {
                    delta = minv[j];
                    j1 = j;
                }
            }
            // Shifting both potentials by delta keeps matched pairs at reduced cost zero and makes
            // one more column reachable.
            for (int j = 0; j <= n; ++j) {
                if (used[j]) {
                    u[p[j]] += delta;
                    v[j] -= delta;
                } else {
                    minv[j] -= delta;
                }
            }
            j0 = j1;
        } while (p[j0] != 0);
        // Walks back to column 0, handing each column the row of the one before it. With costs
        // {1,2} and {1,5}, row 1 first takes column 1; row 2 then pushes it to column 2, for a
        // total of 3 instead of 6.
        do {
            const int j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while (j0 != 0);
    }
    std::vector<int> column_of_row(n);
    for (int j = 1; j <= n; ++j) column_of_row[p[j] - 1] = j - 1;
    return column_of_row;
}

}  // namespace

std::vector<SourceSegment> pair_with_star(const std::vector<SourceSegment>& star,
                                          const std::vector<SourceSegment>& emblem) {
    if (star.size() != emblem.size())
        throw std::invalid_argument("the star and the emblem need the same number of segments");
    const size_t n = star.size();
    std::vector<std::vector<double>> cost(n, std::vector<double>(n, 0.0));
    // Rows of collapsed star segments stay at zero for every edge, so they have no say in which
    // edges the visible segments get.
    for (size_t i = 0; i < n; ++i)
        if (!collapsed(star[i]))
            for (size_t j = 0; j < n; ++j)
                cost[i][j] = std::min(straight_cost(star[i], emblem[j]), swapped_cost(star[i], emblem[j]));

    const std::vector<int> chosen = assign(cost);
    std::vector<SourceSegment> paired(n);
    for (size_t i = 0; i < n; ++i) {
        const SourceSegment& e = emblem[size_t(chosen[i])];
        // On a tie the edge keeps its own direction, which is also what happens for a collapsed
        // star segment, where both sums are equal.
        paired[i] = swapped_cost(star[i], e) < straight_cost(star[i], e) ? SourceSegment{e.b, e.a} : e;
    }
    return paired;
}

int largest_coordinate_step(const std::vector<SourceSegment>& from, const std::vector<SourceSegment>& to) {
    int largest = 0;
    auto consider = [&](const SourceVertex& p, const SourceVertex& q) {
        largest = std::max({largest, std::abs(p.x - q.x), std::abs(p.y - q.y), std::abs(p.z - q.z)});
    };
    // Stops at the shorter list; empty lists give 0. Unlike the pairing cost, the step counts z
    // too.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        consider(from[i].a, to[i].a);
        consider(from[i].b, to[i].b);
    }
    return largest;
}
