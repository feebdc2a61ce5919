// "Kavari Vehicle: <name>": the preview window, a child of the main window that draws the
// preview vehicle gPreviewKVV to scale, shows its sizes and masses and prints the drawing.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QPushButton;

namespace orvex {

class frmKVVPreview : public QWidget {
    Q_OBJECT
public:
    frmKVVPreview();

    // The picture's size in pixels: the drawing's geometry depends on it.
    static constexpr int kPicWidth = 625;
    static constexpr int kPicHeight = 177;

    // Activate: the caption and the drawing, from what gPreviewKVV holds now.
    void Form_Activate();
    void cmdPrintDiagram_Click();
    void cmdKVVPreviewReturn_Click();

    // The picture as drawn.
    const QPixmap& Picture() const { return picture_; }
    double mMaxAxleWidth = 0;
    int mLastAxleX = 0;

    QWidget* pic = nullptr;
    QLabel* lblOverallLengthTxt = nullptr;
    QLabel* lblOverallHeightTxt = nullptr;
    QLabel* lblOverallWidthTxt = nullptr;
    QLabel* lblGrossMassTxt = nullptr;
    QLabel* lblGrossWeightTxt = nullptr;
    QPushButton* cmdPrintDiagram = nullptr;
    QPushButton* cmdKVVPreviewReturn = nullptr;

    // Where the diagram is printed: the default printer unless a test names another (a PDF
    // file). A factory that returns nullptr stands for a computer without a printer.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    static void SetPrinterFactory(PrinterFactory factory);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawText(double x, double y, const QString& text);

    QPixmap picture_;
};

// Shows the preview window of gPreviewKVV in the main window (loading it when it is not
// loaded), in front, drawn afresh.
void ShowKVVPreview();

} // namespace orvex
