// A message that a procedure's evaluation tells, and every prompt, comes up
// over the picture of what the program holds at that moment, whichever
// procedure shows it: the box holds the render tick up, so the frame must
// already be composed when it opens.

#include "engine/loudspeaker/ComponentMeters.h"
#include "engine/loudspeaker/FreeAirParameters.h"
#include "engine/loudspeaker/VasMethods.h"
#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "tests/shell/support/LoudspeakerSession.h"
#include "tests/support/QtUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace loudspeakertest;
using resources::Cmd;

// Fixture over LoudspeakerSession with two helpers that run a command's whole sequence; each table
// row below uses them or starts its procedure directly.
class MessagesOverTheNewPictureTest : public LoudspeakerSession {
public:
    // Runs `command`'s sequence to its end, answering its prompts OK.
    void Measure(CApp& app, Cmd command, int buffers = 11) {
        // The answer is queued before the command because the prompt opens inside handleCommand
        // and blocks there; a single OK covers the one prompt these commands ask.
        session.messages().queueAnswer(platform::MsgAnswer::Ok);
        app.handleCommand(app.Id(command));
        // A sequence that did not start fails here and returns from Measure only, so the row goes
        // on to check what was told.
        ASSERT_TRUE(Sequences(app).Runner().Running());
        // Buffers are handed on to DeliverToTheEnd; the default 11 serves one sweep, and the
        // test-leads row passes 22.
        DeliverToTheEnd(app, buffers);
    }

    // Skips the connect prompt and sets the piston diameter that the free-air run reads from the
    // workbench record, then measures at 48 kHz.
    void MeasureFreeAir(CApp& app, const JigDevice& device) {
        app.m_skipInitialConnectDialog = 1;
        Workbench(app).m_pistonDiameterMm = kDiameterMm;
        ConnectAt48k(app, device);
        Measure(app, Cmd::MeasureFreeAirParameters);
    }
};

// Each row ends a procedure in a message, and every box shown on the way, prompts included, must
// open over a picture that is already current.
TEST_F(MessagesOverTheNewPictureTest, EachBoxOpensOverThePictureOfWhatTheProgramHolds) {
    const struct {
        const char* what;
        std::function<void(CApp&)> measure;
        std::string message;  // its beginning
    } ends[] = {
        {"free air on a resistor after a driver",
         [&](CApp& app) {
             MeasureFreeAir(app, Driver());
             // The second run, on an 8 ohm resistor, finds no resonance while the picture still
             // holds the driver measured by the first run.
             MeasureFreeAir(app, JigDevice::resistor(8));
         },
         engine::kResonanceNotFound},
        {"test leads of more than 1 ohm",
         [&](CApp& app) {
             Connect(JigDevice::resistor(1.2));
             Measure(app, Cmd::TestLeadsCalibration, 22);
         },
         "The measured test lead resistance is not valid"},
        {"an impedance calibration out of range",
         [&](CApp& app) {
             // Taken as 1 kohm against the jig's 100 ohm, the computed factor falls outside the
             // valid range.
             app.m_calResistor = 1.0;  // kohm, while the jig holds 100 ohm
             Connect(JigDevice::resistor(100));
             ASSERT_TRUE(shell::ProceduresOf(app).StartImpedanceCalibration());
             DeliverToTheEnd(app, 22);
         },
         "The calibration result was outside the valid range."},
        {"a rub-and-buzz reference without a resonance",
         [&](CApp& app) {
             app.m_rnbSkipConnectDialog = 1;
             ConnectAt48k(app, JigDevice::resistor(8));
             Measure(app, Cmd::RubAndBuzzReference);
         },
         "The reference unit gave no resonance"},
        {"V(as) on a test box too large",
         [&](CApp& app) {
             MeasureFreeAir(app, Driver());
             Frame(app).OnScopeMode();             // left there: the sweep brings the impedance display back
             Workbench(app).m_boxVolumeCuFt = 10;  // 283 litres: f(s) barely rises
             app.m_parametersTestMethod = static_cast<int>(engine::VasMethod::TestBox);
             ConnectAt48k(app, DriverOnBox(283.17));
             Measure(app, Cmd::MeasureVas);
         },
         engine::VasMessage(engine::VasOutcome::TestBoxTooLarge)},
        {"the inductor meter on a resistor",
         [&](CApp& app) {
             Connect(JigDevice::resistor(8));
             platform::ScopedModalDriver meter([&](platform::ModalDialog& dialog) {
                 testsupport::click(dialog.qtControl(platform::kIdOk));  // Test
                 Deliver(app, 11);
                 testsupport::click(dialog.qtControl(platform::kIdCancel));
             });
             // Returns only after the modal meter closes; the driver above clicks Test, feeds the
             // sweep and cancels.
             app.handleCommand(app.Id(Cmd::MeasureInductor));
         },
         engine::kNotAnInductor},
    };
    // Each row gets a fresh session; the messages are cleared first so that lastText belongs to
    // this row.
    for (const auto& end : ends) {
        SCOPED_TRACE(end.what);
        session.messages().clear();
        Session([&](CApp& app) {
            bool told = false;
            session.messages().onMessage = [&] {
                const std::string text = session.messages().lastText();
                // The rfind at position 0 is a prefix test: once any message begins with the row's
                // text, told stays true.
                told = told || text.rfind(end.message, 0) == 0;
                // Checked for every box, prompts too, because the box holds up the render tick and
                // no later frame could fix the picture.
                EXPECT_TRUE(PictureIsCurrent(app)) << "under: " << text;
            };
            end.measure(app);
            // Cleared before the lambda's captures, told and app, go out of scope, so no later
            // message calls into them.
            session.messages().onMessage = nullptr;
            EXPECT_TRUE(told) << "last: " << session.messages().lastText();
            EXPECT_FALSE(Sequences(app).Runner().Running());
        });
    }
}

}  // namespace
