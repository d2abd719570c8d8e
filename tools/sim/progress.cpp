// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.h"

#include <cmath>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tv::sim {

namespace {

// Asks the terminal behind standard error for its width in columns. When the ioctl fails, or
// reports zero columns, it falls back to 80.
int terminalWidth() {
    winsize w{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
    return 80;
}

// Rounds to whole seconds, with a negative figure counted as 0. From an hour on it shows h:mm:ss,
// below that m:ss. For example, 3725 s gives "1:02:05" and 75 s gives "1:15".
std::string duration(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

} // namespace

bool stderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

Progress::Progress(double work, bool shown)
    : work_(work), shown_(shown), begin_(std::chrono::steady_clock::now()), lastDrawn_(begin_) {}

Progress::~Progress() { clear(); }

// Resets only the stage's own counts. done_ is kept, so the bar and the time left run across all
// stages of the whole work. The draw is forced so that the new label shows at once.
void Progress::stage(const std::string& label, int games, double weight) {
    label_ = label;
    games_ = games;
    weight_ = weight;
    ended_ = player_ = computer_ = draws_ = unfinished_ = 0;
    draw(true);
}

// Each game adds the stage's weight to done_. Any ending other than the three decided ones counts
// as unfinished. The draw is forced on the stage's last game, so the final count shows despite the
// 100 ms throttle.
void Progress::ended(const GameRecord& game) {
    ++ended_;
    done_ += weight_;
    switch (game.ending) {
    case Ending::PlayerWins: ++player_; break;
    case Ending::ComputerWins: ++computer_; break;
    case Ending::Draw: ++draws_; break;
    default: ++unfinished_; break;
    }
    draw(ended_ == games_);
}

std::string Progress::line(double elapsed, int width) const {
    constexpr int Bar = 20;
    // With no work at all the bar shows full. filled truncates, so a share of 0.57 fills 11 of the
    // 20 cells.
    const double share = work_ > 0 ? std::min(1.0, done_ / work_) : 1;
    const int filled = static_cast<int>(share * Bar);
    // Built by appending: GCC 12 at -O3 takes "[" + std::string(...) for an overlapping copy.
    std::string s = label_;
    if (!s.empty()) s += ' ';
    s += '[';
    s.append(static_cast<std::size_t>(filled), '#');
    s.append(static_cast<std::size_t>(Bar - filled), '.');
    s += ']';
    char buf[200];
    std::snprintf(buf, sizeof buf, " %d/%d games", ended_, games_);
    s += buf;
    // The time left before the score, so that a narrow terminal still shows it.
    if (done_ > 0 && done_ < work_) {
        s += ", ";
        s += duration(elapsed * (work_ - done_) / done_);
        s += " left";
    }
    std::snprintf(buf, sizeof buf, ", player %d, computer %d, draws %d, unfinished %d", player_, computer_, draws_,
                  unfinished_);
    s += buf;
    // The width is counted in bytes here, so a line holding multibyte text ends up narrower on
    // screen than width. The line is kept below width, so it never fills the last column.
    if (width > 1 && s.size() >= static_cast<std::size_t>(width)) {
        // Cut on a character's first byte, so that a label in Japanese is not split.
        std::size_t cut = static_cast<std::size_t>(width - 1);
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s.resize(cut);
    }
    return s;
}

// Unforced draws are throttled to one every 100 ms. "\r" followed by "\033[K" returns to the first
// column and erases the old line, so a shorter line leaves no tail behind. drawn_ tells clear
// whether there is anything to erase.
void Progress::draw(bool force) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    const std::string s = line(std::chrono::duration<double>(now - begin_).count(), terminalWidth());
    std::fprintf(stderr, "\r\033[K%s", s.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

// Erases the bar only when it is on screen. The destructor calls this, so the bar never outlives
// the Progress.
void Progress::clear() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
}

} // namespace tv::sim
