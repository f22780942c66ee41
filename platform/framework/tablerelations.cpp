/*
 * Keeps a table's file manager together with related relation managers, whose list AddRelations
 * fills on first need. Open walks the relation graph depth first, opening each file manager once
 * per walk, and closes those it opened when any open fails. Close walks the graph the same way,
 * with children closed before their parent. Update and Delete wrap the file manager's operation in
 * a transaction on the table's shared connection when USELOGOUT is set.
 */
#include "platform/framework/tablerelations.h"

TableRelations::~TableRelations() = default;

void TableRelations::Init(TableAccess* file, int useLogout)
{
    Me = file;
    USELOGOUT = BYTE(useLogout);
}

void TableRelations::AddRelations()
{
    m_relationsAdded = true;
}

void TableRelations::ensureRelations()
{
    // m_addingRelations stops AddRelations from running again when code it calls asks for the
    // relations before it returns.
    if (m_relationsAdded || m_addingRelations) {
        return;
    }
    m_addingRelations = true;
    AddRelations();
    m_addingRelations = false;
    m_relationsAdded = true;
}

const QList<TableRelations::Relation>& TableRelations::relations()
{
    ensureRelations();
    return m_relations;
}

void TableRelations::AddRelation(TableRelations* related, const QString& key, int updateMode, int deleteMode)
{
    m_relations.append({related, key, updateMode, deleteMode, {}});
}

void TableRelations::AddRelationPlain(TableRelations* related)
{
    AddRelation(related, QString(), 0, 0);
}

void TableRelations::AddLinkFields(const QString& parentField, const QString& childField)
{
    // With no relation to attach it to, the link is dropped.
    if (!m_relations.isEmpty()) {
        m_relations.last().links.append({parentField, childField});
    }
}

int TableRelations::openVisiting(QSet<TableRelations*>& visited, QList<TableAccess*>& opened)
{
    // visited breaks cycles: two tables related to each other are each opened only once per Open.
    visited.insert(this);
    ensureRelations();
    const int result = Me->Open();
    if (result != ErrorLevel::Benign) {
        return result;
    }
    // Only tables whose open succeeded are recorded, so the cleanup in Open closes each of them
    // once and none that failed.
    opened.append(Me);
    for (const Relation& relation : m_relations) {
        if (visited.contains(relation.related)) {
            continue;
        }
        const int related = relation.related->openVisiting(visited, opened);
        if (related != ErrorLevel::Benign) {
            return related;
        }
    }
    return ErrorLevel::Benign;
}

void TableRelations::closeVisiting(QSet<TableRelations*>& visited)
{
    // Related tables close before this one, and each is reached at most once.
    visited.insert(this);
    for (const Relation& relation : m_relations) {
        if (!visited.contains(relation.related)) {
            relation.related->closeVisiting(visited);
        }
    }
    Me->Close();
}

int TableRelations::Open()
{
    QSet<TableRelations*> visited;
    QList<TableAccess*> opened;
    const int result = openVisiting(visited, opened);
    if (result != ErrorLevel::Benign) {
        // A failed open leaves none of the tables it opened open behind it.
        for (TableAccess* file : opened) {
            file->Close();
        }
    }
    return result;
}

int TableRelations::ForceOpen()
{
    const int result = Open();
    return result == ErrorLevel::Benign ? Me->UseFile(FileUsage::OpenNow) : result;
}

void TableRelations::Close()
{
    QSet<TableRelations*> visited;
    closeVisiting(visited);
}

void TableRelations::SetQuickScan(int on, int withRelated)
{
    Me->FILE->SetQuickScan(on != 0);
    if (withRelated != 0) {
        // Only directly related tables are switched; relations() adds the relations first when
        // needed.
        for (const Relation& relation : relations()) {
            relation.related->Me->FILE->SetQuickScan(on != 0);
        }
    }
}

int TableRelations::inFrame(int (TableAccess::*operation)())
{
    // With USELOGOUT 0 the operation runs alone, without a frame.
    if (USELOGOUT == 0) {
        return (Me->*operation)();
    }
    TableFile& file = *Me->FILE;
    if (!file.beginTransaction()) {
        return reportFrameError();
    }
    const int result = (Me->*operation)();
    // A failed operation rolls back what it wrote and keeps its own error level.
    if (result != ErrorLevel::Benign) {
        file.rollback();
        return result;
    }
    if (!file.commit()) {
        file.rollback();
        return reportFrameError();
    }
    return ErrorLevel::Benign;
}

int TableRelations::reportFrameError()
{
    const int level =
        Me->errors() ? Me->errors()->ThrowFile(Msg::TransactionFailed, Me->FILENAMEVALUE) : ErrorLevel::Notify;
    // A reporter that answers Benign still yields Notify, so the caller sees the frame failed;
    // with no reporter the result is Notify.
    return level == ErrorLevel::Benign ? ErrorLevel::Notify : level;
}

int TableRelations::Update()
{
    return inFrame(&TableAccess::Update);
}

int TableRelations::Delete()
{
    return inFrame(&TableAccess::DeleteCurrent);
}

void TableRelations::Shutdown()
{
    // Clearing the flag lets the next use add the relations afresh.
    m_relations.clear();
    m_relationsAdded = false;
}
