// Euclidean distance fields by the lower envelope of parabolas, and erosion and dilation.
#include "distance_field.h"

#include <cmath>
#include <limits>

namespace {

// Finite, since infinity minus infinity in meet would give NaN.
constexpr double far_away = 1e12;

// One-dimensional squared distance transform: the lower envelope of parabolas rooted at each cell.
void transform_line(const double* f, double* d, int n, std::vector<int>& v, std::vector<double>& z) {
    const double inf = std::numeric_limits<double>::infinity();
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        // Where the parabolas of q and p cross: with f = 0 at cells 0 and 4 this is 16 / 8 = 2.
        auto meet = [&](int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p)); };
        double s = meet(v[k]);
        // A parabola whose stretch would begin at or after the new crossing is hidden and dropped.
        // z[0] is minus infinity, so k stops at 0.
        while (s <= z[k]) {
            --k;
            s = meet(v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const double dq = double(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

}  // namespace

std::vector<float> distance_to(const std::vector<uint8_t>& grid, int w, int h, uint8_t target) {
    std::vector<double> sq(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) sq[i] = grid[i] == target ? 0.0 : far_away;
    const int n = w > h ? w : h;
    std::vector<double> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = sq[size_t(y) * w + x];
        transform_line(f.data(), d.data(), h, v, z);
        for (int y = 0; y < h; ++y) sq[size_t(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        double* row = &sq[size_t(y) * w];
        for (int x = 0; x < w; ++x) f[x] = row[x];
        transform_line(f.data(), d.data(), w, v, z);
        for (int x = 0; x < w; ++x) row[x] = d[x];
    }
    std::vector<float> out(sq.size());
    for (size_t i = 0; i < sq.size(); ++i) out[i] = float(std::sqrt(sq[i]));
    return out;
}

std::vector<uint8_t> erode(const std::vector<uint8_t>& grid, int w, int h, float radius) {
    const std::vector<float> d = distance_to(grid, w, h, 0);
    std::vector<uint8_t> out(grid.size());
    // Only cells inside the grid count as ground, so its border does not erode a shape.
    for (size_t i = 0; i < grid.size(); ++i) out[i] = d[i] > radius ? 1 : 0;
    return out;
}

std::vector<uint8_t> dilate(const std::vector<uint8_t>& grid, int w, int h, float radius) {
    const std::vector<float> d = distance_to(grid, w, h, 1);
    std::vector<uint8_t> out(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) out[i] = d[i] <= radius ? 1 : 0;
    return out;
}
