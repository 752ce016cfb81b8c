#include "EditorFixtures.h"

#include "Assets.h"
#include "JuceEnvironment.h"

namespace nvx::test
{

namespace
{

// Torn down before the JUCE environment (environments end in reverse order), so the
// processor's timer stops while the message manager still exists.
struct ProcessorEnvironment : public ::testing::Environment
{
    void TearDown() override { processor.reset(); }
    std::unique_ptr<NuvaroProcessor> processor;
};

// Registered during static initialisation. GoogleTest owns and deletes the environment; this
// pointer only borrows it.
auto* const processorEnvironment =
    static_cast<ProcessorEnvironment*> (::testing::AddGlobalTestEnvironment (new ProcessorEnvironment));

} // namespace

NuvaroProcessor& sharedProcessor()
{
    if (processorEnvironment->processor == nullptr)
        processorEnvironment->processor = std::make_unique<NuvaroProcessor>();
    return *processorEnvironment->processor;
}

void clearMemoriesAndLearn (NuvaroProcessor& processor)
{
    for (auto& m : processor.memories)
        m = MemorySlot();
    processor.currentMemory = -1;
    processor.saveToMemoryArmed = false;
    processor.learnTarget = -1;
    processor.learnedSource = -1;
    processor.lastLearnedTarget = -1;
    processor.clearControllerMap();
}

EditorStandIn::EditorStandIn (NuvaroProcessor& processor, std::unique_ptr<Launcher> launcher, Panel::Contents contents)
{
    editorOpened();
    panel = std::make_unique<Panel> (processor, std::move (launcher), contents);
}

EditorStandIn::~EditorStandIn()
{
    // Reset by hand because members are destroyed only after the destructor body, which would be
    // after editorClosed.
    panel.reset();
    editorClosed();
}

juce::Image renderAtScale (juce::Component& component, float scale, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

juce::Colour pixelAt (const juce::Image& image, float x, float y, float scale)
{
    // Truncates to the pixel containing the point: y 12.5 at scale 2 is row 25. JUCE returns
    // transparent black outside the image.
    return image.getPixelAt ((int) (x * scale), (int) (y * scale));
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    // Alpha is ignored, so transparent black and opaque black are 0 apart. (10, 20, 30) against
    // (12, 15, 30) gives 5.
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Checked first, so the loops can use one image's size for both.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

void saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("editor-screenshots");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // Must come before the stream opens: FileOutputStream appends to an existing file, which would
    // leave the old picture in front. If opening fails, nothing is written and the test carries
    // on.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (out.openedOk())
        png.writeImageToStream (image, out);
}

} // namespace nvx::test
