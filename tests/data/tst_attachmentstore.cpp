#include "attachmentstore.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Attached files: staged copies that replace a record's file only on commit, names that
// cannot leave the directory, owner-only copies, and failures that replace nothing.
class tst_AttachmentStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }
    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    // The entries of the data directory besides the sources folder.
    QStringList entries() const
    {
        QStringList names = QDir(dir->filePath("data")).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(dir->path()).mkpath("data"));
        write(path("data/B1"), "old");
        write(path("new file.pdf"), "new");
    }

    void safeNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "合同 \"2006\" 'a'.pdf" << "合同 \"2006\" 'a'.pdf";
        QTest::newRow("parent path") << "../../x" << "x";
        QTest::newRow("absolute") << "/etc/passwd" << "passwd";
        QTest::newRow("windows path") << "C:\\docs\\a.doc" << "a.doc";
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("dot") << "." << "";
        QTest::newRow("folder only") << "docs/" << "";
        QTest::newRow("empty") << "" << "";
    }
    void safeNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, safe);
        QCOMPARE(AttachmentStore::SafeName(stored), safe);
    }

    // A key names a file of the directory only when it is a plain name that is neither the
    // database nor a staged file.
    void storedPathsStayInTheDirectory()
    {
        AttachmentStore store(path("data"));
        QCOMPARE(store.StoredPath("B1"), path("data/B1"));
        for (const char *key : {"../B1", "..", "", "a/b", "RuveloDataBase.sqlite", ".ruvelo-attach-abc"})
            QVERIFY2(store.StoredPath(QString::fromUtf8(key)).isEmpty(), key);
        QVERIFY(!store.Remove("../new file.pdf"));
        QVERIFY(QFile::exists(path("new file.pdf")));
    }

    // Staged, the old file stays until the commit; committed under the key given then, the
    // copy is owner read/write only and nothing staged remains.
    void commitReplacesOnlyAfterTheSave()
    {
        AttachmentStore store(path("data"));
        QVERIFY(QFile::setPermissions(path("new file.pdf"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                 | QFile::ReadOther | QFile::ExeOther));
        QCOMPARE(store.Stage(path("new file.pdf")), AttachmentStore::Outcome::Done);
        QCOMPARE(read(path("data/B1")), QByteArray("old"));
        QVERIFY(AttachmentStore::IsStagedName(QFileInfo(store.StagedPath()).fileName()));
        QVERIFY(store.Commit("B2"));
        QCOMPARE(read(path("data/B1")), QByteArray("old"));
        QCOMPARE(read(path("data/B2")), QByteArray("new"));
        QCOMPARE(QFile::permissions(path("data/B2")),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(entries(), (QStringList{"B1", "B2"}));
        QVERIFY(!store.Commit("B2"));
    }

    // Cancel, or a store that goes before its record was saved, leaves the old file alone.
    void discardKeepsTheOldFile()
    {
        {
            AttachmentStore store(path("data"));
            QCOMPARE(store.Stage(path("new file.pdf")), AttachmentStore::Outcome::Done);
            QCOMPARE(store.Stage(path("new file.pdf")), AttachmentStore::Outcome::Done);
            QCOMPARE(entries().size(), 2);
            store.Discard();
            QCOMPARE(entries(), QStringList{"B1"});
            QCOMPARE(store.Stage(path("new file.pdf")), AttachmentStore::Outcome::Done);
        }
        QCOMPARE(entries(), QStringList{"B1"});
        QCOMPARE(read(path("data/B1")), QByteArray("old"));
    }

    // Bad sources and a full disk: their outcome, and nothing staged or replaced.
    void failuresReplaceNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("outcome");
        QTest::newRow("vanished") << "gone.pdf" << int(AttachmentStore::Outcome::SourceMissing);
        QTest::newRow("empty") << "empty.pdf" << int(AttachmentStore::Outcome::SourceEmpty);
        QTest::newRow("unreadable") << "locked.pdf" << int(AttachmentStore::Outcome::SourceUnreadable);
        QTest::newRow("folder") << "data" << int(AttachmentStore::Outcome::SourceUnreadable);
        QTest::newRow("full disk") << "big.pdf" << int(AttachmentStore::Outcome::WriteFailed);
    }
    void failuresReplaceNothing()
    {
        QFETCH(QString, source);
        QFETCH(int, outcome);
        write(path("empty.pdf"), QByteArray());
        write(path("locked.pdf"), "secret");
        QFile::setPermissions(path("locked.pdf"), QFileDevice::Permissions());
        if (QFile(path("locked.pdf")).open(QIODevice::ReadOnly) && source == "locked.pdf")
            QSKIP("running as a user who reads every file");
        write(path("big.pdf"), QByteArray(256 * 1024, 'x'));
        AttachmentStore store(path("data"));
        {
            FileSizeLimit limit(64 * 1024);
            QCOMPARE(int(store.Stage(path(source))), outcome);
            QCOMPARE(int(AttachmentStore::Copy(path(source), path("data/B1"))),
                     source == "empty.pdf" ? int(AttachmentStore::Outcome::Done) : outcome);
        }
        QVERIFY(!store.HasStaged());
        QCOMPARE(read(path("data/B1")), source == "empty.pdf" ? QByteArray() : QByteArray("old"));
        QCOMPARE(entries(), QStringList{"B1"});
    }

    // A copy left by a program that ended while editing goes once it is old.
    void oldLeftoversAreRemoved()
    {
        write(path("data/.ruvelo-attach-old"), "x");
        write(path("data/.ruvelo-attach-new"), "x");
        QFile old(path("data/.ruvelo-attach-old"));
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        old.close();
        AttachmentStore(path("data")).RemoveLeftovers();
        QCOMPARE(entries(), (QStringList{".ruvelo-attach-new", "B1"}));
    }
};

QTEST_GUILESS_MAIN(tst_AttachmentStore)
#include "tst_attachmentstore.moc"
