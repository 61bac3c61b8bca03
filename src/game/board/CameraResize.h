// Places the play camera once, at the distance and height at which the board mesh fills the screen.
#pragma once

#include "engine/Render.h"

namespace quorvel {

class CameraResize : public engine::Component {
public:
    // The object that carries the board mesh (the LoadScene object); set by the scene.
    engine::GameObject* meshHolder = nullptr;
    // The camera on this object, taken on the first frame.
    engine::Camera* cameraRef = nullptr;

    void Start() override;
    // Fits the camera to the board mesh; does nothing while the holder has no mesh.
    void ResizeCamera();
};

}  // namespace quorvel
