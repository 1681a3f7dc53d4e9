/*
 * Plays the part of the application for sequence tests: most host calls are logged by name into
 * `calls`, prompt answers come from the `answers` queue, and the buffer count, status text and
 * wait-cursor depth are plain fields the test reads or sets. Each stream start sets `buffers` back
 * to zero, so a test raises it only after the sweep has started. Status, buffer and wait-cursor
 * calls leave no entry in the log.
 */
#pragma once
// A sequence host without an application: it records what it was asked,
// answers prompts from a script and counts buffers as the test says.

#include "engine/procedures/SequenceHost.h"

#include <deque>
#include <string>
#include <vector>

namespace engine::procedures {

class RecordingSequenceHost : public SequenceHost {
public:
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::deque<bool> answers;  // prompts answered in order; OK when empty
    AudioResult startResult;
    int buffers = 0;
    std::string status = "Ready";
    // Begin adds one and End takes one away, so zero means the two were balanced.
    int waitCursors = 0;

    AudioResult StartDuplexStream(const DuplexStreamParams&) override {
        calls.push_back("StartDuplexStream");
        buffers = 0;
        return startResult;
    }
    int DuplexBuffersCaptured() override { return buffers; }
    void StopStreams() override { calls.push_back("StopStreams"); }
    bool AskOkCancel(std::string_view text) override {
        // The prompt's text is part of the entry, so a log reads like "Ask Connect and click OK".
        calls.push_back("Ask " + std::string(text));
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessage(std::string_view text) override {
        calls.push_back("ShowMessage");
        // The log holds only the call's name; the text goes to `messages`, which keeps the order
        // of showing.
        messages.emplace_back(text);
    }
    std::string StatusText() override { return status; }
    void SetStatusText(std::string_view text) override { status = text; }
    void BeginWaitCursor() override { ++waitCursors; }
    void EndWaitCursor() override { --waitCursors; }
    void AnalyseNewestFrame() override { calls.push_back("AnalyseNewestFrame"); }
    void RedrawWithoutWarmup() override { calls.push_back("RedrawWithoutWarmup"); }
    void ToggleRelativeMode() override { calls.push_back("ToggleRelativeMode"); }
    void RecomputeFftAndBufferSize() override { calls.push_back("RecomputeFftAndBufferSize"); }
    void RefreshBars() override { calls.push_back("RefreshBars"); }
    void BuildMeasurementNotes() override { calls.push_back("BuildMeasurementNotes"); }
    bool SaveSoundSystemCalibration() override {
        calls.push_back("SaveSoundSystemCalibration");
        return true;
    }
    bool SaveTestLeadsCalibration() override {
        calls.push_back("SaveTestLeadsCalibration");
        return true;
    }
};

}  // namespace engine::procedures
