// « Mes parties », the tab « Progrès »: by week or by month, the share of the tops in duplicate,
// the seven-tile moves found of those possible, the results against each level of the computer
// and the cards learned, drawn as charts with the figures beside them.
#pragma once

#include "learn/Trends.h"

#include <QFutureWatcher>
#include <QWidget>

class QChart;
class QComboBox;
class QLabel;
class QTableWidget;

namespace app {

class ProgressPage : public QWidget {
    Q_OBJECT
  public:
    explicit ProgressPage(const QString& dataFolder, QWidget* parent = nullptr);
    // Reads the records again (off the interface thread) and shows them once read.
    void refresh();
    // Waits for the read under way and shows it (tests).
    void waitForFigures();
    const std::vector<learn::PeriodFigures>& figures() const { return m_figures; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Read {
        std::vector<learn::PeriodFigures> figures;
        QStringList unreadable;
    };
    void display(const Read& read);

    QString m_dataFolder;
    QComboBox* m_period = nullptr;
    QLabel* m_note = nullptr;
    QTableWidget* m_table = nullptr;
    std::array<QChart*, 4> m_charts{};
    QFutureWatcher<Read> m_reading;
    bool m_again = false;
    std::vector<learn::PeriodFigures> m_figures;
};

} // namespace app
