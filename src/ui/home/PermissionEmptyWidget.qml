import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brevalo

// No asset selected (capture allowed), or the capture not allowed: a text and the one way forward.
Item {
    id: widget

    required property HomeBloc model
    property bool allowed: true

    signal selectAsset

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(520, widget.width - 48)
        spacing: 24

        Label {
            objectName: widget.allowed ? "selectAssetText" : "permissionText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: widget.model.bodyText
            color: Theme.subtitle1.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.subtitle1.size
        }

        BlockButtonWidget {
            objectName: widget.allowed ? "selectAssetButton" : "requestAccessButton"
            Layout.alignment: Qt.AlignHCenter
            enabled: !(widget.allowed && widget.model.assetLocked)
            text: widget.model.bodyActionText
            fillColor: Theme.accentColor
            textColor: Theme.onFillColor
            fontSize: 16
            onClicked: widget.allowed ? widget.selectAsset() : widget.model.requestCaptureAccess()
        }
    }
}
