// The game's activity: SDL's, loading SDL2's libraries and then the game itself (libmain.so, whose SDL_main
// is the game's main()).
package org.example.quorvel;

import org.libsdl.app.SDLActivity;

public class QuorvelActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }
}
