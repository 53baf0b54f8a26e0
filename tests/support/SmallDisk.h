#pragma once

#include <QString>

namespace zova::test {

// A small file system of its own (tmpfs) mounted over a folder while the object
// lives: a disk that tests can fill up. Mounting needs root, as CI runs: tests
// skip where canMount() is false, and fail where a mount as root fails.
class SmallDisk {
public:
    // Creates the folder when missing; `size` as mount takes it ("256k", "32m").
    SmallDisk(const QString& folder, const QString& size);
    // Unmounts lazily, so a process still holding a file there does not keep it.
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString folder() const { return m_folder; }

    // Adds to the file `name` on the disk until the disk takes no more, then leaves
    // `room` bytes of it free again: a write that needs more fails part way.
    bool fill(qint64 room = 0, const QString& name = QStringLiteral("filler")) const;

    static bool canMount();
    // The system's own words for a full disk.
    static QString fullText();

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};

} // namespace zova::test
