import QtQuick
import Brevalo
import QtQuick.Controls.impl
import QtQuick.Layouts

// The error bar over the bottom of a page: white text and an error icon on red, for three seconds.
Rectangle {
    id: bar

    readonly property alias message: barState.message

    function showError(text: string) {
        barState.showError(text)
    }

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    implicitHeight: Math.max(56, row.implicitHeight + 24)
    color: Theme.errorColor
    visible: barState.shown
    z: 10
    Accessible.role: Accessible.AlertMessage
    Accessible.name: barState.message

    ErrorBarState {
        id: barState
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        IconImage {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            source: "qrc:/assets/graphics/icons/error.png"
            sourceSize.width: 28
            sourceSize.height: 28
            color: Theme.onFillColor
        }

        Text {
            objectName: "errorBarText"
            Layout.fillWidth: true
            text: barState.message
            color: Theme.onFillColor
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.body1.size
        }
    }

    // Clicks on the bar do not reach the page below.
    MouseArea {
        anchors.fill: parent
        z: -1
    }
}
