#pragma once
// The keys the game and its debug shortcuts read. The desktop window maps its
// key codes onto these; anything else is dropped there.
namespace engine {

enum class KeyCode {
    None = 0,
    Escape,
    Space,
    Return,
    Backspace,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1,  // opens the debug console
    Count  // number of codes; not a key
};

}  // namespace engine
