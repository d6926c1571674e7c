#pragma once

// Private to platform/: what the PDF library (platform/pdf_plugin/) offers the document view.
// Both sides are built from this tree with the same compiler and Qt.

#include <QByteArray>
#include <QImage>

#include <vector>

// The library's one exported function: draws the pages of the PDF in bytes widthPixels wide,
// at most maxPages of them, into pages. False, with no pages, when the PDF does not open or a
// page cannot be drawn. Safe on any thread.
using VlmPdfRenderFunction = bool (*)(const QByteArray* bytes, int widthPixels, int maxPages,
                                      std::vector<QImage>* pages);
#define VLM_PDF_RENDER_SYMBOL "vlmRenderPdfPages"
