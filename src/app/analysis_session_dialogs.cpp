// The session's side of the Zernike and Fourier-road dialogs: each command asks
// the prompt port and runs the session operation with the answer.
#include <cmath>

#include "app/analysis_session.h"

namespace qm::app {
namespace {

constexpr const char* kAngleNotANumber = "The angle is not a number.";
// The wavelength in nanometres handed to the prompt; the value used for the work is the one in the
// answer.
constexpr double kProposedWavelengthNm = 550;

}  // namespace

void AnalysisSession::ShowSurfaceTermsDialog() {
  prompter_.ShowTermsDialog(surfaceTermsDialog);
}

void AnalysisSession::ShowNullTermsDialog() {
  prompter_.ShowTermsDialog(nullTermsDialog);
}

// Without an answer the coefficients stay as they are. The angle is read for kRotate alone, so its
// check sits inside that case and the flips work whatever the angle field holds.
void AnalysisSession::RotateZernikesFromDialog() {
  if (RefuseIfBusy()) return;
  const std::optional<RotateAnswer> answer = prompter_.AskRotate();
  if (!answer) return;
  switch (answer->choice) {
    case RotateAnswer::Choice::kRotate:
      // Stops NaN and both infinities before they can reach RotateZernikes and spread into the
      // coefficients.
      if (!std::isfinite(answer->angleDegrees)) {
        prompter_.Message(kAngleNotANumber);
        return;
      }
      RotateZernikes(answer->angleDegrees);
      break;
    case RotateAnswer::Choice::kFlipHorizontal:
      FlipZernikes(optics::FlipAxis::kHorizontal);
      break;
    case RotateAnswer::Choice::kFlipVertical:
      FlipZernikes(optics::FlipAxis::kVertical);
      break;
  }
}

void AnalysisSession::RotateWavefrontFromDialog() {
  // The wavefront check precedes the question, so nobody is asked for an angle that has nothing to
  // act on.
  if (RefuseIfBusy() || !HasWavefronts()) return;
  const std::optional<RotateAnswer> answer = prompter_.AskRotate();
  if (!answer) return;
  switch (answer->choice) {
    case RotateAnswer::Choice::kRotate:
      TransformWavefront(wavefront::WavefrontTransform::kRotate, answer->angleDegrees);
      break;
    case RotateAnswer::Choice::kFlipHorizontal:
      // A flip has no angle; 0 only fills the parameter.
      TransformWavefront(wavefront::WavefrontTransform::kFlipHorizontal, 0);
      break;
    case RotateAnswer::Choice::kFlipVertical:
      TransformWavefront(wavefront::WavefrontTransform::kFlipVertical, 0);
      break;
  }
}

void AnalysisSession::NormalizeZernikesFromDialog() {
  if (RefuseIfBusy()) return;
  const std::optional<WavelengthAnswer> answer = prompter_.AskWavelength(kProposedWavelengthNm);
  if (!answer) return;
  NormalizeZernikes(answer->wavelengthNm, answer->alsoChangeConfig);
}

void AnalysisSession::ShowUnwrapErrors() {
  if (!HasUnwrapErrorPictures()) return;
  // The view is a local and ends with this call, so the prompter must not keep a reference to it.
  fourier::UnwrapErrorView view(unwrapErrorReport);
  prompter_.ShowUnwrapErrors(view);
}

// Joins the lines that AddFftSurface appends, in their order. Each line gets its own CR LF, the
// last one included: "a" and "b" give "a\r\nb\r\n", and an empty report gives an empty string.
std::string AnalysisSession::TiltReportText() const {
  std::string text;
  for (const std::string& line : tiltReport)
    text += line + "\r\n";
  return text;
}

void AnalysisSession::ShowTiltReport() {
  prompter_.ShowTiltReport(TiltReportText());
}

}  // namespace qm::app
