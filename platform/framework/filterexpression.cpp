/*
 * Parses a filter text into a tree of nodes and evaluates that tree against one record at a time.
 * The Parser splits the whole text into tokens in its constructor. It then descends by precedence
 * from OR through AND, NOT and a single comparison down to an operand, keeping only the first
 * error it meets. Evaluation walks the finished tree, asks the resolver for each name and turns
 * any value into a truth. parse replaces the tree and the error; matches reuses the tree for each
 * record and keeps the last evaluation's error.
 */
#include "platform/framework/filterexpression.h"

#include <QRegularExpression>
#include <vector>

struct FilterExpression::Node
{
    // Literal holds value and Name holds name; Not uses only left, while And, Or and Compare use
    // both left and right.
    enum Kind
    {
        Literal,
        Name,
        Not,
        And,
        Or,
        Compare,
    };
    Kind kind = Literal;
    QString op;     // Compare: "=", "<>", "<", ">", "<=", ">="
    QVariant value; // Literal
    QString name;   // Name
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
};

namespace {

using Node = FilterExpression::Node;

struct Token
{
    enum Kind
    {
        End,
        Word,
        Number,
        Text,
        Symbol,
    };
    Kind kind = End;
    QString text;
};

class Parser
{
public:
    explicit Parser(const QString& text) { tokenise(text); }

    std::unique_ptr<Node> parseAll()
    {
        if (!m_error.isEmpty()) {
            return nullptr;
        }
        auto root = parseOr();
        // Tokens left over after a whole expression are an error: "a = 1 b" fails with unexpected
        // 'b'.
        if (root && peek().kind != Token::End) {
            fail(QStringLiteral("unexpected '%1'").arg(peek().text));
        }
        // Any error, including one from tokenising, gives no tree at all.
        return m_error.isEmpty() ? std::move(root) : nullptr;
    }
    const QString& error() const { return m_error; }

private:
    void tokenise(const QString& text)
    {
        // A name, a number, a quoted text or an operator, after any blanks.
        static const QRegularExpression pattern(
            QStringLiteral("\\s*(?:([A-Za-z_][A-Za-z0-9_:]*)|(\\d+(?:\\.\\d+)?)|"
                           "'((?:[^']|'')*)'|\"([^\"]*)\"|(<>|<=|>=|~=|[=<>()~&|]))"));
        int at = 0;
        while (at < text.size()) {
            // Trailing blanks end the loop, since the pattern needs a token after its blanks.
            if (text.mid(at).trimmed().isEmpty()) {
                break;
            }
            const auto match =
                pattern.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!match.hasMatch()) {
                fail(QStringLiteral("cannot read '%1'").arg(text.mid(at).trimmed()));
                return;
            }
            if (match.capturedLength(1) > 0) {
                m_tokens.push_back({Token::Word, match.captured(1)});
            } else if (match.capturedLength(2) > 0) {
                m_tokens.push_back({Token::Number, match.captured(2)});
            } else if (match.capturedStart(3) >= 0) {
                m_tokens.push_back({Token::Text, match.captured(3).replace(QStringLiteral("''"), QStringLiteral("'"))});
            } else if (match.capturedStart(4) >= 0) {
                m_tokens.push_back({Token::Text, match.captured(4)});
            } else {
                m_tokens.push_back({Token::Symbol, match.captured(5)});
            }
            at = match.capturedEnd(0);
        }
    }

    const Token& peek() const
    {
        static const Token end;
        return m_next < m_tokens.size() ? m_tokens[m_next] : end;
    }
    bool acceptWord(const char* word)
    {
        // Keywords match without regard to case.
        if (peek().kind == Token::Word && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            ++m_next;
            return true;
        }
        return false;
    }
    bool acceptSymbol(const QString& symbol)
    {
        if (peek().kind == Token::Symbol && peek().text == symbol) {
            ++m_next;
            return true;
        }
        return false;
    }
    void fail(const QString& message)
    {
        // The first failure wins, so a later check cannot hide the message of the real cause.
        if (m_error.isEmpty()) {
            m_error = message;
        }
    }

    static std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        // Left-associative: "a OR b OR c" builds Or(Or(a, b), c); because operands come from
        // parseAnd, AND binds tighter than OR.
        while (left && (acceptWord("OR") || acceptSymbol(QStringLiteral("|")))) {
            auto right = parseAnd();
            if (!right) {
                return nullptr;
            }
            left = join(Node::Or, std::move(left), std::move(right));
        }
        return left;
    }
    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (left && (acceptWord("AND") || acceptSymbol(QStringLiteral("&")))) {
            auto right = parseNot();
            if (!right) {
                return nullptr;
            }
            left = join(Node::And, std::move(left), std::move(right));
        }
        return left;
    }
    std::unique_ptr<Node> parseNot()
    {
        if (acceptWord("NOT") || acceptSymbol(QStringLiteral("~"))) {
            auto operand = parseNot();
            // Recursing lets NOT repeat; since its operand is a comparison, "NOT a = 1" means
            // Not(a = 1).
            return operand ? join(Node::Not, std::move(operand), nullptr) : nullptr;
        }
        return parseCompare();
    }
    std::unique_ptr<Node> parseCompare()
    {
        auto left = parseOperand();
        if (!left) {
            return nullptr;
        }
        static const QStringList ops = {"=", "<>", "~=", "<", ">", "<=", ">="};
        // Only one comparison is taken, so "a = 1 = 2" leaves the second = for parseAll to reject;
        // ~= is stored as <> so evaluation knows only six operators.
        if (peek().kind == Token::Symbol && ops.contains(peek().text)) {
            QString op = peek().text;
            ++m_next;
            auto right = parseOperand();
            if (!right) {
                return nullptr;
            }
            auto node = join(Node::Compare, std::move(left), std::move(right));
            node->op = op == QLatin1String("~=") ? QStringLiteral("<>") : op;
            return node;
        }
        return left;
    }
    std::unique_ptr<Node> parseOperand()
    {
        const Token token = peek();
        auto node = std::make_unique<Node>();
        switch (token.kind) {
        case Token::Word:
            // AND or OR where an operand is due, as in "a = AND", ends in unexpected 'AND'.
            if (token.text.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0 ||
                token.text.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0) {
                break;
            }
            ++m_next;
            node->kind = Node::Name;
            node->name = token.text;
            return node;
        case Token::Number:
            ++m_next;
            node->value = token.text.toDouble();
            return node;
        case Token::Text:
            ++m_next;
            node->value = token.text;
            return node;
        case Token::Symbol:
            if (acceptSymbol(QStringLiteral("("))) {
                auto inner = parseOr();
                // When the inner expression failed, its error is already set and null passes
                // straight up.
                if (inner && !acceptSymbol(QStringLiteral(")"))) {
                    fail(QStringLiteral("')' missing"));
                    return nullptr;
                }
                return inner;
            }
            break;
        case Token::End:
            fail(QStringLiteral("the expression ends too early"));
            return nullptr;
        }
        fail(QStringLiteral("unexpected '%1'").arg(token.text));
        return nullptr;
    }

    std::vector<Token> m_tokens;
    size_t m_next = 0;
    QString m_error;
};

bool isNumber(const QVariant& value, double* number)
{
    // Texts are trimmed first, so " 12 " counts as the number 12 while "12a" does not.
    bool ok = false;
    *number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    return ok;
}

bool truth(const QVariant& value)
{
    double number = 0;
    if (isNumber(value, &number)) {
        return number != 0;
    }
    // A non-numeric value is true when anything but blanks is left.
    return !value.toString().trimmed().isEmpty();
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

int compare(const QVariant& left, const QVariant& right)
{
    double a = 0;
    double b = 0;
    // Both sides must read as numbers to compare numerically: "10" against "9" gives 1, whereas
    // "10" against "9x" compares as text and gives -1.
    if (isNumber(left, &a) && isNumber(right, &b)) {
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Trailing blanks are cut from both sides, so "abc  " equals "abc"; leading blanks and case
    // still count.
    return withoutTrailingBlanks(left.toString()).compare(withoutTrailingBlanks(right.toString()));
}

bool compareHolds(const QString& op, int order)
{
    if (op == QLatin1String("=")) {
        return order == 0;
    }
    if (op == QLatin1String("<>")) {
        return order != 0;
    }
    if (op == QLatin1String("<")) {
        return order < 0;
    }
    if (op == QLatin1String(">")) {
        return order > 0;
    }
    if (op == QLatin1String("<=")) {
        return order <= 0;
    }
    // The parser produces only six operators, so what reaches here is >=.
    return order >= 0;
}

struct Evaluation
{
    const FilterExpression::Resolver& resolve;
    // Set only for an unknown name; matches copies it out afterwards.
    QString error;

    std::optional<QVariant> value(const Node& node)
    {
        switch (node.kind) {
        case Node::Literal:
            return node.value;
        case Node::Name:
            if (auto found = resolve(node.name)) {
                return found;
            }
            error = QStringLiteral("unknown name '%1'").arg(node.name);
            return std::nullopt;
        case Node::Not: {
            const auto operand = value(*node.left);
            return operand ? std::optional<QVariant>(!truth(*operand)) : std::nullopt;
        }
        case Node::And:
        case Node::Or: {
            const auto left = value(*node.left);
            if (!left) {
                return std::nullopt;
            }
            // Short-circuit: a true left side decides OR and a false one decides AND. The right
            // side is then not evaluated, so an unknown name there goes unreported, as in "1 OR
            // x".
            if (truth(*left) == (node.kind == Node::Or)) {
                return QVariant(node.kind == Node::Or);
            }
            const auto right = value(*node.right);
            return right ? std::optional<QVariant>(truth(*right)) : std::nullopt;
        }
        case Node::Compare: {
            const auto left = value(*node.left);
            // The right operand is evaluated only when the left one succeeded.
            const auto right = left ? value(*node.right) : std::nullopt;
            return right ? std::optional<QVariant>(compareHolds(node.op, compare(*left, *right))) : std::nullopt;
        }
        }
        return std::nullopt;
    }
};

} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

bool FilterExpression::parse(const QString& text)
{
    m_root.reset();
    m_error.clear();
    // Blank text gives an empty expression, and that counts as success.
    if (text.trimmed().isEmpty()) {
        return true;
    }
    Parser parser(text);
    m_root = parser.parseAll();
    m_error = parser.error();
    return m_root != nullptr;
}

bool FilterExpression::matches(const Resolver& resolve)
{
    if (!m_root) {
        return true;
    }
    Evaluation evaluation{resolve, {}};
    const auto result = evaluation.value(*m_root);
    m_error = evaluation.error;
    // An evaluation that failed counts as a record that does not match.
    return result && truth(*result);
}
