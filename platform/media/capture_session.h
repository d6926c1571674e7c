#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/media/code_reader.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace vlm::media {

// Hears the codes the session found in one frame, on the main thread, in the decoder's
// order. Frames without a code are not told.
class CaptureMetadataOutputDelegate {
  public:
    virtual ~CaptureMetadataOutputDelegate() = default;
    virtual void captureOutput(const std::vector<MachineReadableCode>& codes) = 0;
};

// Where a session's frames come from.
enum class CaptureSource {
    Camera,    // the machine's camera
    Pictures,  // picture files standing in for a camera: chosen in the preview, or injected
};

// What adding the default video input gave.
enum class CaptureInputResult {
    Added,       // the session has its input
    NoDevice,    // there is no video device at all
    NotAllowed,  // a camera exists but may not be used (access refused)
};

class CapturePreviewView;

// A camera session that reads codes. Every frame that arrives while the session runs is
// decoded off the main thread, at most one at a time: a frame that comes while another is
// being decoded is dropped, never queued. The codes of a frame reach the delegate on the
// main thread through the run loop, and only while the session still runs.
//
// The default video device is the camera when media::cameraAccess() says one may be used;
// on a machine without a camera, the picture source (unless turned off for tests).
class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
  public:
    static std::shared_ptr<CaptureSession> make();
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // Adds the default video input.
    CaptureInputResult addVideoInput();
    bool hasInput() const;
    CaptureSource source() const;

    // Makes the metadata output: codes of the given kinds go to delegate (held weakly).
    void setMetadataOutput(std::weak_ptr<CaptureMetadataOutputDelegate> delegate,
                           std::set<CodeType> types);

    // The preview of the session's frames (made on first use; one per session).
    std::shared_ptr<CapturePreviewView> previewView();

    void startRunning();
    void stopRunning();
    bool isRunning() const;

    // A frame from outside: a picture chosen in the preview, or a test's picture. Decoded and
    // shown in the preview like a camera frame (dropped while the session is stopped or while
    // a frame is being decoded).
    void injectFrame(const ui::Image& frame);
    // The picture file at path as a frame; false when it does not decode as a picture.
    bool injectPicture(const std::string& path);

    // Counters: frames decoded, frames dropped, and whether one is being decoded now (tests
    // and benchmarks wait on this rather than on time).
    std::size_t decodedFrameCount() const;
    std::size_t droppedFrameCount() const;
    bool isDecoding() const;

    // Tests: whether a machine without a camera offers the picture source (default: yes).
    static void setPictureSourceEnabled(bool enabled);

    struct Impl;

  private:
    CaptureSession();
    std::shared_ptr<Impl> impl_;
};

// The session's picture: the latest frame, filling the view (aspect fill, cut at the
// edges). With the picture source it carries a button to choose a picture file.
class CapturePreviewView : public ui::View {
  public:
    // The rectangle of bounds (frame pixels) in the view's coordinates, or none when no
    // frame is shown.
    std::optional<ui::Rect> transformedBounds(const ui::Rect& bounds) const;
    // The picture shown: the latest frame, scaled to fill the view off the main thread
    // (empty when none).
    ui::Image currentFrame() const;
    // The picture chooser's button (nullptr for a camera).
    std::shared_ptr<ui::Button> choosePictureButton() const;

    void layoutSubviews() override;

    struct PreviewImpl;

  private:
    friend class CaptureSession;
    CapturePreviewView();
    PreviewImpl& preview() const;
};

}  // namespace vlm::media
