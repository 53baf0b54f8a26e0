/*
 * Reads a region's words, possibly in two parts at once. read runs readParts and, when the result
 * is empty after the deadline passed, marks the reader as having given up. readParts splits the
 * region, reads the second part on a pool task while this thread reads the first, and joins the
 * two lists.
 */
#include "engine/vision/WordReader.h"

#include "engine/vision/RegionSplitting.h"
#include "engine/vision/SideTask.h"

namespace zova::vision {

std::optional<QList<Word>> WordReader::read(const QImage& image, const QRect& region, int scale, Contrast contrast,
    Layout layout, std::optional<CutRemains> leaveOut, const std::atomic_bool* stop) const
{
    std::optional<QList<Word>> words = readParts(image, region, scale, contrast, layout, leaveOut, stop);
    // A reading stopped through `stop` before the deadline leaves the flag false; nothing here
    // sets it back to false.
    if (!words && m_deadline && m_deadline->passed())
        m_gaveUp = true;
    return words;
}

std::optional<QList<Word>> WordReader::readParts(const QImage& image, const QRect& region, int scale, Contrast contrast,
    Layout layout, std::optional<CutRemains> leaveOut, const std::atomic_bool* stop) const
{
    const QRect area = region.intersected(image.rect());
    const std::optional<RegionSplit> split = splitRegion(image, area, scale, layout);
    if (!split)
        return readRegionWords(image, area, scale, contrast, layout, leaveOut, stop, m_deadline);

    // The sides where rows part cut nothing.
    std::optional<CutRemains> firstLeaveOut = leaveOut, secondLeaveOut = leaveOut;
    QList<QRectF> secondLeftOut;
    if (leaveOut) {
        if (split->atRow) {
            firstLeaveOut->bottom = false;
            secondLeaveOut->top = false;
        }
        // The second part gathers its left-out boxes in a list of its own, so the two threads
        // never append to the caller's list at once.
        if (leaveOut->leftOut)
            secondLeaveOut->leftOut = &secondLeftOut;
    }
    std::optional<QList<Word>> secondWords;
    // The own stop flag is used only when the caller passed none; a reading already stopped leaves
    // secondWords empty.
    SideTask readSecond(m_pool, [&](const std::atomic_bool& stopSecond) {
        if (!(stop && *stop))
            secondWords = readRegionWords(
                image, split->second, scale, contrast, layout, secondLeaveOut, stop ? stop : &stopSecond, m_deadline);
    });
    std::optional<QList<Word>> words
        = readRegionWords(image, split->first, scale, contrast, layout, firstLeaveOut, stop, m_deadline);
    // The task writes secondWords and secondLeftOut, so it must finish before either is read.
    readSecond.finish();
    if (!words || !secondWords)
        return std::nullopt;
    if (leaveOut && leaveOut->leftOut)
        leaveOut->leftOut->append(secondLeftOut);
    return joinPartWords(std::move(*words), *secondWords, split->atRow);
}

} // namespace zova::vision
