/*
 * Turns markup fonts into GDI fonts and draws a finished MarkupLayout. GdiMarkupMeasurer measures
 * against its device context. It creates each distinct MarkupFont once, keeps the handle in
 * m_fonts and deletes them all in its destructor. PaintMarkup takes the same object, so the fonts
 * it draws with match the ones measured. It fills the client, draws each run opaquely in its own
 * font and colours, then fills the rules, and restores the DC's font, colours and mode; link
 * rectangles are not drawn.
 */
#include "controls/MarkupPainter.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

#include <algorithm>

LOGFONTW ToLogFont(const MarkupFont& font)
{
    LOGFONTW log{};
    log.lfHeight = font.height;
    log.lfWeight = font.weight;
    log.lfItalic = font.italic;
    log.lfUnderline = font.underline;
    log.lfStrikeOut = font.strikeOut;
    // The value-initialised array keeps a zero after at most LF_FACESIZE - 1 copied characters.
    std::size_t length = std::min<std::size_t>(font.face.size(), LF_FACESIZE - 1);
    std::copy_n(font.face.begin(), length, log.lfFaceName);
    return log;
}

MarkupFont FromLogFont(const LOGFONTW& log)
{
    MarkupFont font;
    font.height = log.lfHeight;
    // Weights snap to the two values the B tags produce: 600 becomes 700 and 500 becomes 400.
    font.weight = log.lfWeight >= 600 ? 700 : 400;
    font.italic = log.lfItalic != 0;
    font.underline = log.lfUnderline != 0;
    font.strikeOut = log.lfStrikeOut != 0;
    std::size_t length = 0;
    // A face filling the whole array has no terminator, so the scan is bounded by its size.
    while (length < LF_FACESIZE && log.lfFaceName[length])
        ++length;
    font.face.assign(log.lfFaceName, length);
    return font;
}

GdiMarkupMeasurer::~GdiMarkupMeasurer()
{
    for (auto& [font, handle] : m_fonts)
        DeleteObject(handle);
}

// A linear search of the fonts made so far; the measurer owns every handle it returns.
HFONT GdiMarkupMeasurer::FontFor(const MarkupFont& font)
{
    for (auto& [known, handle] : m_fonts) {
        if (known == font)
            return handle;
    }
    LOGFONTW log = ToLogFont(font);
    HFONT handle = CreateFontIndirectW(&log);
    m_fonts.emplace_back(font, handle);
    return handle;
}

MarkupFontMetrics GdiMarkupMeasurer::Metrics(const MarkupFont& font)
{
    HGDIOBJ old = SelectObject(m_dc, FontFor(font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_dc, &metrics);
    // Putting back the old font leaves the measuring DC as it was found.
    SelectObject(m_dc, old);
    return {static_cast<int>(metrics.tmHeight), static_cast<int>(metrics.tmAscent), static_cast<int>(metrics.tmDescent)};
}

int GdiMarkupMeasurer::TextWidth(const MarkupFont& font, std::u16string_view text)
{
    HGDIOBJ old = SelectObject(m_dc, FontFor(font));
    SIZE size{};
    GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(m_dc, old);
    return static_cast<int>(size.cx);
}

void PaintMarkup(HDC dc, const RECT& client, COLORREF background, const MarkupLayout& layout,
                 GdiMarkupMeasurer& fonts)
{
    HBRUSH fill = CreateSolidBrush(background);
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    int oldMode = SetBkMode(dc, OPAQUE);
    COLORREF oldText = GetTextColor(dc);
    COLORREF oldBack = GetBkColor(dc);
    // A first selection captures the caller's font for restoring; with no runs, a default
    // MarkupFont is used.
    HGDIOBJ oldFont = SelectObject(dc, fonts.FontFor(layout.runs.empty() ? MarkupFont{} : layout.runs.front().font));
    for (const auto& run : layout.runs) {
        SelectObject(dc, fonts.FontFor(run.font));
        SetTextColor(dc, run.textColor);
        SetBkColor(dc, run.backColor);
        // Run and rule positions are relative to the client, so the client's origin is added.
        TextOutW(dc, client.left + run.x, client.top + run.y, run.text.data(), static_cast<int>(run.text.size()));
    }
    for (const auto& rule : layout.rules) {
        HBRUSH brush = CreateSolidBrush(rule.color);
        RECT rect{rule.rect.left + client.left, rule.rect.top + client.top, rule.rect.right + client.left,
                  rule.rect.bottom + client.top};
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    SelectObject(dc, oldFont);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
}
