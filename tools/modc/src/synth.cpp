// A sample synthesised: its layers rendered and summed, then the steps on the
// sum, the loop's crossfade or the end's fade, and the rounding to 8 bits.
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "det_math.h"
#include "layer_render.h"
#include "player_tables.h"
#include "sv_filter.h"

namespace modc {

std::vector<int8_t> synthesize(const SampleRecipe& r) {
    const double fs = note_rate(r.rate_note);  // the rate at which the card plays the `rate` note
    std::vector<double> buf(r.length, 0.0);
    for (const Layer& layer : r.layers) render_layer(layer, r, fs, buf);

    for (const PostStep& step : r.post) {
        switch (step.kind) {
        case PostStep::Kind::filter: {
            SvFilter flt(step.filter, fs);
            for (double& v : buf) v = flt.process(v);
            break;
        }
        case PostStep::Kind::drive:
            for (double& v : buf) v = det::tanh(v * step.amount);
            break;
        case PostStep::Kind::gain:
            for (double& v : buf) v *= step.amount;
            break;
        }
    }

    const int n = r.length;
    if (r.loop_length > 0) {
        // Blend the end of the loop into what precedes its start, so that the
        // jump back lands on a continuation of the same waveform.
        int x = r.xfade >= 0 ? r.xfade : std::min(r.loop_length / 4, 512);
        x = std::min({x, r.loop_start, r.loop_length});
        const int end = r.loop_start + r.loop_length;
        for (int k = 0; k < x; ++k) {
            const double w = (k + 1.0) / (x + 1.0);
            const int i = end - x + k;
            buf[i] = (1.0 - w) * buf[i] + w * buf[r.loop_start - x + k];
        }
    } else {
        // A voice that reaches the end rests on the last byte, still heard:
        // fade to a true zero.
        const int x = std::max(2, std::min(n, static_cast<int>(r.fadeout_ms * fs / 1000.0 + 0.5)));
        for (int k = 0; k < x; ++k) buf[n - 1 - k] *= static_cast<double>(k) / x;
    }

    double peak = 0.0;
    for (double v : buf) peak = std::max(peak, std::fabs(v));
    const double scale = (r.normalize > 0 && peak > 0) ? r.normalize * 127.0 / peak : 127.0;
    std::vector<int8_t> data(n);
    for (int i = 0; i < n; ++i) {
        const double q = std::floor(buf[i] * scale + 0.5);
        data[i] = static_cast<int8_t>(std::clamp(q, -128.0, 127.0));
    }
    return data;
}

}  // namespace modc
