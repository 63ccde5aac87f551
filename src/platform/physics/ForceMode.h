#pragma once
// How AddForce / AddTorque treat their vector.
namespace engine {

enum class ForceMode {
    Force = 0,           // newtons, spread over the next frame (uses mass)
    Impulse = 1,         // newton-seconds, applied at once (uses mass)
    VelocityChange = 2,  // metres per second, applied at once (ignores mass)
    Acceleration = 5,    // metres per second squared over the next frame (ignores mass)
};

}  // namespace engine
