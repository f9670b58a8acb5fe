import QtQuick

// A press anywhere on the page that is not on a field takes the focus away from the focused field.
// Put it first in the page, under the content.
MouseArea {
    id: area

    anchors.fill: parent
    acceptedButtons: Qt.LeftButton | Qt.RightButton
    onPressed: (mouse) => {
        area.forceActiveFocus()
        mouse.accepted = false
    }
}
