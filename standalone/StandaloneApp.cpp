// The standalone program: JUCE's standalone application and window, with its state kept safe
// beyond a closed window. It writes the state to its settings file shortly after each change,
// so that a crash or a lost display loses little; it saves and quits cleanly on SIGTERM, SIGINT
// and SIGHUP; and without a usable display it says so and fails instead of crashing.
#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_audio_plugin_client/utility/juce_CheckSettingMacros.h>
#include <juce_audio_plugin_client/utility/juce_IncludeSystemHeaders.h>
#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "NoDisplayMessage.h"
#include "QuitSignals.h"
#include "StateAutosave.h"

#include <iostream>

namespace nvx
{

class StandaloneApp : public juce::JUCEApplication,
                      private juce::Timer
{
public:
    // The settings file is JUCE's own: "~/.config/NUVARO X.settings" on Linux.
    StandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
       #if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
       #else
        options.folderName = "";
       #endif
        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        if (const auto problem = noDisplayMessage(); problem.isNotEmpty())
        {
            std::cerr << problem << std::endl;
            setApplicationReturnValue (1);
            quit();
            return;
        }
        // Before the window, whose audio device can take a while to open: a signal meanwhile is
        // served once the message loop runs.
        quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });

        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            appProperties.getUserSettings(), false);
        mainWindow->setVisible (true);

        // What the settings file gave back is the state written so far.
        if (auto* processor = mainWindow->getAudioProcessor())
        {
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            autosave.written (state);
        }
        startTimer (StateAutosave::checkPeriodMs);
    }

    void shutdown() override
    {
        stopTimer();
        quitSignals = nullptr;
        mainWindow = nullptr;
        appProperties.saveIfNeeded();
    }

    // The window manager's quit, a session's end and the signals: save, close dialogs, quit.
    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    // Written as the wrapper writes it on quitting: base64 under "filterState", then the file.
    void timerCallback() override
    {
        auto* processor = mainWindow != nullptr ? mainWindow->getAudioProcessor() : nullptr;
        auto* settings = appProperties.getUserSettings();
        if (processor == nullptr || settings == nullptr)
            return;

        const auto began = juce::Time::getMillisecondCounterHiRes();
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        startTimer (StateAutosave::nextCheckMs (juce::Time::getMillisecondCounterHiRes() - began));
        if (! autosave.shouldWrite (state, juce::Time::getMillisecondCounter()))
            return;

        settings->setValue ("filterState", state.toBase64Encoding());
        settings->saveIfNeeded();
        autosave.written (state);
    }

    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    StateAutosave autosave;
    std::unique_ptr<QuitSignals> quitSignals;
};

} // namespace nvx

// With JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP this names the application the wrapper starts.
START_JUCE_APPLICATION (nvx::StandaloneApp)
