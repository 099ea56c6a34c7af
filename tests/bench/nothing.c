/* The start-up rows' anchor: a C program that does nothing. */
int main(void) {
    return 0;
}
