/*
 * Checks the notes written automatically into the Workbench's RTA record when the analyzer stops
 * and when an array simulation is calculated. The notes clock is replaced by a fixed time, so the
 * date text is known in advance. The notes bar is compared with the stored notes.
 */
#include "memories/AppDoc.h"
#include "resources/Commands.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/support/AppSession.h"

#include <gtest/gtest.h>

using appstate::kQuorvixBuild;

TEST(MeasurementNotesFeature, StoppingTheAnalyzerWritesTheNotesAndTheBarShowsThem) {
    AppSession session;
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [](CApp& app) {
        // 12:30 shows as "12:30 PM"; in the next test 0:05 shows as "12:05 AM".
        app.m_notesClock = [] { return memories::LocalTime{2013, 3, 5, 12, 30}; };
        app.m_autoNotes = 1;
        app.m_displayMode = kRtaDisplay;
        ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::StopAudioInput)));

        // Record 0 is the Workbench.
        const std::string& notes = dynamic_cast<CAppDoc&>(*app.Document()).m_rta[0].m_notes;
        EXPECT_NE(notes.find(".1. Project Filename: Untitled Project\tData acquired: 5Mar2013, 12:30 PM\r\n"),
                  std::string::npos)
            << notes;
        EXPECT_TRUE(notes.ends_with("Peak Hold: OFF")) << notes;
        const CMainFrame& frame = *app.m_pFrame;
        EXPECT_EQ(frame.BarOf(resources::Bar::Notes).text(frame.ControlId(resources::Ctl::Notes)), notes);
    }));
}

TEST(MeasurementNotesFeature, AnArraySimulationWritesItsInputs) {
    AppSession session;
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [](CApp& app) {
        app.m_notesClock = [] { return memories::LocalTime{2013, 3, 5, 0, 5}; };
        app.m_autoNotes = 1;
        ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::ArraySimMode)));
        ASSERT_EQ(app.m_displayMode, kArraySimDisplay);
        CArraySimDlg& simulator = app.m_pFrame->ArraySim();
        simulator.m_driverCount = 4;
        simulator.m_distance = 3;
        // The notes later show these two values: "Number of drivers = 4" and "Z = 3.0000 m".
        simulator.UpdateData(false);
        ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::ArraySimCalculate)));

        const std::string& notes = dynamic_cast<CAppDoc&>(*app.Document()).m_rta[0].m_notes;
        EXPECT_NE(notes.find("\tSimulation Date: 5Mar2013, 12:05 AM\r\n.2. Driver 1W/1m SPL = 80.0"), std::string::npos)
            << notes;
        EXPECT_NE(notes.find(".3. Number of drivers = 4\t"), std::string::npos) << notes;
        EXPECT_TRUE(notes.ends_with("\tZ = 3.0000 m")) << notes;
    }));
}
