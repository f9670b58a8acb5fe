import QtQuick
import Brevalo
import QtQuick.Controls.Material

// A compact pill button of a title bar. Without a tapped handler it shows normally and does nothing.
// The label defaults to the theme's hint colour on its focus colour at 10 % opacity.
AbstractButton {
    id: button

    property color labelColor: Theme.hintColor
    property color backgroundColor: Qt.rgba(Theme.focusColor.r, Theme.focusColor.g, Theme.focusColor.b, 0.1)

    signal tapped

    leftPadding: 15
    rightPadding: 15
    topPadding: 6
    bottomPadding: 6
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: button.text

    onClicked: button.tapped()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    contentItem: Text {
        text: button.text
        color: button.labelColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.body2.size
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 32
        radius: 100
        color: button.backgroundColor

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.labelColor
            opacity: button.down ? 0.2 : button.visualFocus ? 0.14 : button.hovered ? 0.08 : 0
        }
    }
}
