Tür
../x

