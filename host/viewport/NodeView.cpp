/*
 * Forwards three questions about a node to function pointers kept in one static table, and answers
 * with a fixed default when the node or the pointer is null.
 */
#include "host/viewport/NodeView.h"

namespace {

constexpr DWORD kDefaultWireColor = 0x00808080;

// Built on first use, so answers can be installed during another file's static initialisation.
NodeViewAnswers& Answers() {
    static NodeViewAnswers answers{nullptr, nullptr, nullptr};
    return answers;
}

}  // namespace

void SetNodeViewAnswers(const NodeViewAnswers& answers) { Answers() = answers; }

Matrix3 NodeObjectTM(INode* node, TimeValue t) {
    const auto answer = Answers().objectTM;
    return node && answer ? answer(node, t) : Matrix3();
}

bool NodeSelected(INode* node) {
    const auto answer = Answers().selected;
    return node && answer ? answer(node) : false;
}

DWORD NodeWireColorValue(INode* node) {
    const auto answer = Answers().wireColor;
    return node && answer ? answer(node) : kDefaultWireColor;
}
