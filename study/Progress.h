// The player's progress in the drills, one file per word list in the data folder.
#pragma once

#include "study/Drill.h"

#include <QString>

#include <array>

namespace study {

class Progress {
  public:
    // `<dataFolder>/etude/<list>.json`; `list` empty for the game folder's own list.
    Progress(const QString& dataFolder, const QString& list, Clock clock = systemClock());

    // Reads the file (none yet: a fresh start). A damaged file is moved aside, never overwritten,
    // and the French text returned says where it went; empty when all went well. A file that
    // cannot even be moved aside is left alone, and nothing is saved over it this time.
    QString load();
    // Writes the whole file atomically, after taking in the cards another instance saved since
    // (this one's answers win over them); empty on success, else the French reason, the file
    // then as it was.
    QString save();

    CardBox& box(Drill drill) { return m_boxes[std::size_t(drill)]; }
    const CardBox& box(Drill drill) const { return m_boxes[std::size_t(drill)]; }
    // The question a drill was on when it stopped, to ask it again first (empty: none).
    const std::string& current(Drill drill) const { return m_current[std::size_t(drill)]; }
    void setCurrent(Drill drill, std::string question) {
        m_current[std::size_t(drill)] = std::move(question);
    }

    QString filePath() const { return m_path; }

  private:
    QString m_path;
    std::array<CardBox, 3> m_boxes;
    std::array<std::string, 3> m_current;
    bool m_readOnly = false;
};

} // namespace study
