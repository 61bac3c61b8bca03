// The app leaving the screen and coming back: a phone's home button or an incoming call, a desktop window
// minimised or losing focus. Play pauses as Escape pauses it, every sound stops, and the store is written
// through to its file, since a phone may end a backgrounded app without another word.
#pragma once

namespace quorvel {

class BackgroundPause {
public:
    // Called once per frame with what the window reported. away: the app went to the background (or lost
    // focus) this frame; back: it came to the front again; hidden: nothing of it is on screen now.
    void Follow(bool away, bool back, bool hidden);

    // The sound is held: in the background, hidden, or paused by going away until the player resumes.
    bool SoundHeld() const { return soundHeld_; }
    bool InBackground() const { return background_; }

private:
    bool background_ = false;
    bool pausedByUs_ = false;  // this pause came from going away, so the sound waits for the player's resume
    bool soundHeld_ = false;
};

}  // namespace quorvel
