door
Tür
wide
