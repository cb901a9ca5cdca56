// The renderer's part of the presentation: the camera operations of the game model's presentation
// seam, answered by the local camera (VHCamera), over the visual effects' operations. The
// program's presentation derives from it, so that the running game's camera is the one the model
// moves, follows and asks.
#pragma once

#include <utility>
#include <vector>

#include "VHEffectPresentation.h"

class VHRendererPresentation : public VHEffectPresentation
{
public:
    // The world's camera moved: the frame's view preparation runs again.
    void CameraChanged(const GETransformation& camera) override;
    void StopCameraFollowing() override;
    // The scenario editor's free camera (VHEditor).
    bool IsFreeCamera() override;
    void ForgetCameraUnit(VHUnit* unit) override;
    void SwapCameraUnit(VHUnit* from, VHUnit* to) override;
    void ResetCamera(const GE3DPoint& point, bool atOnce) override;
    void GetCameraPoint(const GE3DPoint& point, float& x, float& y, float& depth) override;
    float GetViewportAspectRatio() override;
    bool IsModelInView(VHUnit* unit) override;
    GE3DPoint GetCameraLocation() override;
    void UpdateCameraControl() override;
    void MoveCamera(const GE3DPoint& location) override;
    void SetCameraZoom(float zoom) override;
    void SetFrameRecording(bool record) override;
    // The effects' order marker, counted by its graphic effect's type when made.
    bool CreateOrderMarker(long effect, const GE3DPoint& point, VHUnit* attached, VHUnit* onUnit,
                           long queue, unsigned long owner) override;
    // The order markers made so far, by effect type in increasing order (any thread).
    static std::vector<std::pair<long, unsigned long long>> GetOrderMarkersMade();
};
