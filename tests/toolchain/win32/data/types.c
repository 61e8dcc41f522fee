/* Variables of every kind of type the debugger shows. */
struct node {
    int value;
    struct node *next;
};

enum colour { red, green, blue };

int limit = 5;
static char name[16];

/* Counts the nodes of list, with local as a node before the first. Called from main it returns 1
   node + 0 from ratio + 0 from buffer + limit 5 = 6. */
int walk(struct node *list, enum colour c)
{
    struct node local;
    char buffer[8];
    double ratio = 0.5;
    unsigned short count = 0;
    local.value = c;
    local.next = list;
    buffer[0] = name[0];
    while (local.next) {
        count++;
        local.next = local.next->next;
    }
    return count + (int)ratio + buffer[0] + limit;
}

int main(void)
{
    struct node n;
    n.value = 1;
    n.next = 0;
    return walk(&n, green);
}
