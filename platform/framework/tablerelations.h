#pragma once
// A relation manager: one table together with the tables related to it. Opening it opens its own
// table and every related one (each counted by its file manager), closing it closes them again.
// Changes and deletes through it run in a transaction frame when USELOGOUT is 1.
//
// The relations' update and delete modes are kept as given but never act: the program changes and
// deletes only records of tables that are no parent in a relation.

#include "platform/framework/tableaccess.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class TableRelations
{
public:
    struct Relation
    {
        TableRelations* related = nullptr;
        QString key; // the child's key, empty for a plain relation
        int updateMode = 0;
        int deleteMode = 0;
        QList<QPair<QString, QString>> links; // parent field, child field
    };

    virtual ~TableRelations();

    virtual void Shutdown();
    // Run once, when the relations are first needed; overrides add their relations, then call this.
    virtual void AddRelations();

    void Init(TableAccess* file, int useLogout);
    void AddRelation(TableRelations* related, const QString& key, int updateMode, int deleteMode);
    void AddRelationPlain(TableRelations* related);
    // Links a field of this (parent) table to one of the child's, for the relation added last.
    void AddLinkFields(const QString& parentField, const QString& childField);
    const QList<Relation>& relations();
    bool relationsAdded() const { return m_relationsAdded; }

    // Opens this table and the related ones; answers ErrorLevel::Benign when all opened.
    int Open();
    // Open, and this table physically open at once.
    int ForceOpen();
    void Close();
    void SetQuickScan(int on, int withRelated = 0);

    // The current record rewritten from the buffer, and deleted, each in a transaction frame.
    int Update();
    int Delete();

    TableAccess* Me = nullptr;
    BYTE USELOGOUT = 0;
    LONG LOGOUTTIMEOUT = 2; // seconds; the driver's own busy timeout decides how long a frame waits

private:
    void ensureRelations();
    int openVisiting(QSet<TableRelations*>& visited, QList<TableAccess*>& opened);
    void closeVisiting(QSet<TableRelations*>& visited);
    int inFrame(int (TableAccess::*operation)());
    int reportFrameError();

    QList<Relation> m_relations;
    bool m_relationsAdded = false;
    bool m_addingRelations = false;
};
