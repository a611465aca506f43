// The song watched through the player's own record after every timer
// interrupt: its start, its returns and its end.
#include "song_watch.h"

#include <cmath>

#include "launcher/loader/module_header.h"
#include "launcher/loader/module_loader.h"
#include "launcher/player/player_state.h"
#include "platform/host/virtual_pc.h"

namespace {
// Where a row tick has left the player: the position to start next, the
// row, the row a break starts the next pattern at, and the cursor. The row
// tick after is decided by these alone, so once they repeat, all that
// follows repeats the song from there.
uint64_t whereabouts() {
    return static_cast<uint64_t>(player.order_position) << 48 | static_cast<uint64_t>(player.row & 0xFF) << 40 |
           static_cast<uint64_t>(player.break_row & 0xFF) << 32 | player.row_cursor;
}
}  // namespace

uint64_t SongWatch::frame_now() const {
    Gf1Card& card = VirtualPc::current().machine.card;
    card.count_to_present();
    return card.frames_rendered();
}

void SongWatch::on_timer_interrupt(Nanoseconds began) {
    // player_start sets the tempo: from then on the interrupt is the
    // player's, and the load is over.
    if (player.tempo_increment == 0) return;
    if (!load_error_) {
        load_error_ = player.load_error;
        without_signature_ = *load_error_ == load_error::loaded && !player.signature_found;
        if (on_load_) on_load_(*load_error_);
    }
    // A tick leaves ms_since_tick at 0, and the interrupt after it counts it
    // up again: two ticks are always more than one interrupt apart.
    bool ticked = player.ms_since_tick == 0 && ms_since_tick_ != 0;
    ms_since_tick_ = player.ms_since_tick;
    // A row tick reloads the counter with the speed; an effect tick counts
    // it down below.
    if (ticked && player.tick_counter == player.speed) row_tick(began);
}

void SongWatch::row_tick(Nanoseconds began) {
    uint64_t at = whereabouts();
    if (!started_) {
        started_ = true;
        start_ = began;
        first_frame_ = frame_now();
        if (plan_.seconds)
            end_at(first_frame_ +
                   static_cast<uint64_t>(std::llround(*plan_.seconds *
                                                      VirtualPc::current().machine.card.output_rate_hz())));
    }
    if (returns_ == 0) {
        if (been_.insert(at).second) return;
        length_ = began - start_;
        cycle_start_ = at;
        been_.clear();
        returns_ = 1;
    } else if (at == cycle_start_) {
        ++returns_;
    } else {
        return;
    }
    if (plan_.loops && returns_ == *plan_.loops + 1) end_at(frame_now());
}

void SongWatch::end_at(uint64_t frame) {
    if (!end_frame_ || frame < *end_frame_) end_frame_ = frame;
}

bool SongWatch::over() const {
    if (load_error_ && *load_error_ != 0) return true;
    return end_frame_ && frame_now() >= *end_frame_;
}

std::string load_refused(const std::string& file, uint16_t error) {
    return file + ": the launcher's loader refused it: load error " + std::to_string(error) + ", " +
           load_error::meaning(error);
}

std::string read_as_fifteen_samples(const std::string& file) {
    return file + ": no 31-sample module's signature at byte " + std::to_string(signature_offset) +
           ", so the launcher's loader read it as a 15-sample module";
}
