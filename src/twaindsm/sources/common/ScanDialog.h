// The scan dialog a source shows for MSG_ENABLEDS with ShowUI: resolution,
// mode and area, "Scannen" and "Abbrechen". It holds no settings of its own:
// it shows the source's and changes them through the source.
#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace acq::source {

class TSource;

class TScanDialog : public QDialog {
public:
    TScanDialog(TSource& source, const QString& title);

    // Shows the source's settings and state again.
    void Refresh();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void AreaEdited();

    TSource& m_source;
    QSpinBox* m_resolution = nullptr;
    QComboBox* m_mode = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_right = nullptr;
    QDoubleSpinBox* m_bottom = nullptr;
    QPushButton* m_scan = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_refreshing = false;
};

} // namespace acq::source
